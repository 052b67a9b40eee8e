# The C++ first programs are built with the project and run on small inputs: the record reader
# prints each record's formula (and names the one it cannot read), the pictures come out as PNG
# files of the size asked for. The meter's window runs on the headless backend (--png).
add_subdirectory(${PROJECT_SOURCE_DIR}/examples/cpp ${PROJECT_BINARY_DIR}/examples/cpp)
set(qel_examples_out ${PROJECT_BINARY_DIR}/test-output)

add_test(NAME example_read_sdfile
         COMMAND read_sdfile ${PROJECT_SOURCE_DIR}/tests/data/qelchem/small.sdf)
set_tests_properties(example_read_sdfile PROPERTIES PASS_REGULAR_EXPRESSION
    "^1 ethanol: C2H6O 46\\.07\n2 not read: [^\n]+\n3 acetic acid: C2H4O2 60\\.05\n$")

add_test(NAME example_draw_png
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:draw_png>
                 "-DARGS=${PROJECT_SOURCE_DIR}/tests/data/qelchem/small.sdf;${qel_examples_out}/example-ethanol.png"
                 -DPNG=${qel_examples_out}/example-ethanol.png -DWIDTH=300 -DHEIGHT=200
                 -P ${CMAKE_CURRENT_LIST_DIR}/png_written.cmake)
add_test(NAME example_meter_window
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:meter_window>
                 "-DARGS=--png;${qel_examples_out}/example-meter.png"
                 -DPNG=${qel_examples_out}/example-meter.png -DWIDTH=240 -DHEIGHT=200
                 -P ${CMAKE_CURRENT_LIST_DIR}/png_written.cmake)

# On a virtual X display the meter opens as a real window (the program fails without a display)
# and closes itself after a second.
find_program(QEL_XVFB_RUN xvfb-run)
if(X11_FOUND AND QEL_XVFB_RUN)
    add_test(NAME example_meter_window_on_x
             COMMAND ${QEL_XVFB_RUN} -a $<TARGET_FILE:meter_window> --seconds 1)
    set_tests_properties(example_meter_window_on_x PROPERTIES TIMEOUT 60)
endif()
