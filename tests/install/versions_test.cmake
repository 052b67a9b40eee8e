# The programs and the packages for C++ report the version of project(Qel VERSION ...) (the Python
# package's tests check its own). Arguments: VERSION, BUILD, QELCHEM, QELGALLERY.

function(expect what actual)
    string(STRIP "${actual}" actual)
    if(NOT actual STREQUAL "${VERSION}")
        message(SEND_ERROR "${what} says '${actual}', the project ${VERSION}")
    else()
        message(STATUS "${what}: ${actual}")
    endif()
endfunction()

# The output of a command that must succeed, with a prefix such as "qelchem " taken off.
function(output_of var prefix)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
    endif()
    string(STRIP "${out}" out)
    string(LENGTH "${prefix}" length)
    string(SUBSTRING "${out}" 0 ${length} head)
    if(NOT head STREQUAL prefix)
        message(SEND_ERROR "${ARGN}: '${out}' does not start with '${prefix}'")
    endif()
    string(SUBSTRING "${out}" ${length} -1 out)
    set(${var} "${out}" PARENT_SCOPE)
endfunction()

output_of(v "qelchem " ${QELCHEM} --version)
expect("qelchem --version" "${v}")
output_of(v "qelgallery " ${QELGALLERY} --version)
expect("qelgallery --version" "${v}")

set(ENV{PKG_CONFIG_PATH} ${BUILD})
output_of(v "" pkg-config --modversion qel)
expect("qel.pc" "${v}")

# The version file accepts a request for exactly the project's version and names it.
set(PACKAGE_FIND_VERSION ${VERSION})
include(${BUILD}/QelConfigVersion.cmake)
expect("QelConfigVersion.cmake" "${PACKAGE_VERSION}")
if(NOT PACKAGE_VERSION_EXACT)
    message(SEND_ERROR "QelConfigVersion.cmake does not accept ${VERSION} as exact")
endif()

