# Runs Doxygen over the public headers (cmake/public_headers.txt) and the first-program page,
# then fails on any warning about a chemistry header. Arguments: DOXYGEN, SOURCE, OUTPUT, VERSION,
# and ONLY, a regular expression that keeps only the headers it matches (the test's quicker run).
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
file(STRINGS ${SOURCE}/cmake/public_headers.txt headers REGEX "^[a-z]")
if(ONLY)
    list(FILTER headers INCLUDE REGEX "${ONLY}")
endif()
list(TRANSFORM headers PREPEND ${SOURCE}/)
list(JOIN headers " " inputs)
set(ENV{QEL_DOCS_INPUT} "${inputs} ${SOURCE}/docs/first-program.md")
set(ENV{QEL_DOCS_OUTPUT} ${OUTPUT})
set(ENV{QEL_SOURCE_DIR} ${SOURCE})
set(ENV{QEL_VERSION} ${VERSION})
execute_process(COMMAND ${DOXYGEN} ${SOURCE}/docs/reference/Doxyfile RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "doxygen failed (${rc}):\n${out}\n${err}")
endif()

file(STRINGS ${OUTPUT}/warnings.log warnings)
list(FILTER warnings INCLUDE REGEX "^${SOURCE}/chem/")
list(LENGTH warnings count)
if(count GREATER 0)
    list(JOIN warnings "\n" listed)
    message(FATAL_ERROR "${count} warnings on the chemistry headers:\n${listed}")
endif()
message(STATUS "API reference: ${OUTPUT}/html/index.html")
