# Sources are picked up by folder so that a new file needs no edit of a shared list.
function(qel_glob out)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
    set(${out} ${found} PARENT_SCOPE)
endfunction()

function(qel_library name)
    cmake_parse_arguments(Q "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    if(NOT Q_SOURCES)
        # A package whose units are not written yet still links for its dependents.
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${Q_PUBLIC})
        return()
    endif()
    add_library(${name} SHARED ${Q_SOURCES})
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                              $<INSTALL_INTERFACE:include/qel>)
    target_link_libraries(${name} PUBLIC ${Q_PUBLIC} PRIVATE ${Q_PRIVATE})
    # Goes with -fno-semantic-interposition (top-level CMakeLists): calls within the library
    # bind to its own functions when it is linked.
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION}
                                             SOVERSION ${PROJECT_VERSION_MAJOR})
endfunction()
