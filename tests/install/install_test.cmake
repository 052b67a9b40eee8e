# Installs the build into a fresh prefix, then builds and runs a consumer twice: with the
# application CMakeLists.txt the README shows (taken from it, nothing added) and through
# pkg-config; builds the first programs of examples/cpp against it. Then renders the gallery
# from a moved copy of the prefix while the checkout is hidden, so that a path into the source
# tree compiled into the program would fail.
# Arguments: BUILD, SOURCE (this folder), README, CHECKOUT, WORK, CXX, FLAGS.
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

# The README's application CMakeLists.txt: its cmake block that calls find_package(Qel).
file(READ ${README} readme)
string(REGEX MATCH "```cmake\n([^`]*find_package\\(Qel[^`]*)```" block "${readme}")
if(NOT block)
    message(FATAL_ERROR "${README} shows no cmake block with find_package(Qel")
endif()
file(WRITE ${WORK}/app/CMakeLists.txt "${CMAKE_MATCH_1}")
file(COPY ${SOURCE}/consumer/main.cpp DESTINATION ${WORK}/app)
run(${CMAKE_COMMAND} -S ${WORK}/app -B ${WORK}/app-build -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK}/app-build)
run(${WORK}/app-build/app)
message(STATUS "find_package: ${out}")

# The first programs, copied out of the checkout and built on their own as their page shows.
file(COPY ${CHECKOUT}/examples/cpp/ DESTINATION ${WORK}/first)
run(${CMAKE_COMMAND} -S ${WORK}/first -B ${WORK}/first-build -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK}/first-build)
run(${WORK}/first-build/read_sdfile ${CHECKOUT}/tests/data/qelchem/small.sdf)
if(NOT out MATCHES "^1 ethanol: C2H6O 46.07\n")
    message(FATAL_ERROR "the installed first program read_sdfile printed:\n${out}")
endif()

file(GLOB_RECURSE pc_files ${prefix}/*/qel.pc)
list(LENGTH pc_files found)
if(NOT found EQUAL 1)
    message(FATAL_ERROR "expected one installed qel.pc, found: ${pc_files}")
endif()
get_filename_component(pc_dir ${pc_files} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
run(pkg-config --cflags --libs qel)
separate_arguments(pc_flags UNIX_COMMAND "${out}")
separate_arguments(extra UNIX_COMMAND "${FLAGS}")
run(${CXX} ${extra} ${SOURCE}/consumer/main.cpp -o ${WORK}/pc-consumer ${pc_flags})
run(${WORK}/pc-consumer)
message(STATUS "pkg-config: ${out}")

include(${SOURCE}/moved_gallery.cmake)
