# make docs: the API reference of the installed headers in <build>/docs/html. Every public name of
# the chemistry headers must be documented: an undocumented one fails the target and the test.
find_program(QEL_DOXYGEN doxygen)
if(NOT QEL_DOXYGEN)
    message(STATUS "doxygen not found: no docs target")
    return()
endif()
set(qel_docs_command ${CMAKE_COMMAND} -DDOXYGEN=${QEL_DOXYGEN} -DSOURCE=${PROJECT_SOURCE_DIR}
    -DVERSION=${PROJECT_VERSION})
add_custom_target(docs
    COMMAND ${qel_docs_command} -DOUTPUT=${PROJECT_BINARY_DIR}/docs
            -P ${CMAKE_CURRENT_LIST_DIR}/docs.cmake
    VERBATIM)
# The test documents the chemistry headers alone: the same check in a fraction of the time.
if(QEL_BUILD_TESTS)
    add_test(NAME docs_chemistry_reference_complete
             COMMAND ${qel_docs_command} -DOUTPUT=${PROJECT_BINARY_DIR}/docs-test -DONLY=^chem/
                     -P ${CMAKE_CURRENT_LIST_DIR}/docs.cmake)
endif()
