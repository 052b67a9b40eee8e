# qel/version.h, generated from project(VERSION): the one place the version is set.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${PROJECT_BINARY_DIR}/include/qel/version.h
               @ONLY)

# Sources are picked up by folder so that a new file needs no edit of a shared list.
function(qel_glob out)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# The objects of a library, compiled once: for the shared library and for a program that links
# them in (<name>_objects), so that it does not load the library at start-up. Its libraries'
# objects stand in for them; a program linking them lists each one it needs.
function(qel_library_objects name sources public private)
    set(uses "")
    foreach(library ${public})
        if(TARGET ${library}_objects)
            list(APPEND uses ${library}_objects)
        else()
            list(APPEND uses ${library})
        endif()
    endforeach()
    add_library(${name}_objects OBJECT ${sources})
    target_include_directories(${name}_objects PUBLIC ${PROJECT_SOURCE_DIR}
                                                      ${PROJECT_BINARY_DIR}/include)
    target_link_libraries(${name}_objects PUBLIC ${uses} PRIVATE ${private})
    target_compile_features(${name}_objects PUBLIC cxx_std_20)
endfunction()

# Each library is also Qel::<name>, as find_package(Qel) names it, so the examples build in the
# tree and against an install alike.
function(qel_library name)
    cmake_parse_arguments(Q "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    if(NOT Q_SOURCES)
        # A package whose units are not written yet still links for its dependents.
        add_library(${name} INTERFACE)
        add_library(Qel::${name} ALIAS ${name})
        target_link_libraries(${name} INTERFACE ${Q_PUBLIC})
        target_compile_features(${name} INTERFACE cxx_std_20)
        return()
    endif()
    if(Q_SOURCES MATCHES "TARGET_OBJECTS")
        add_library(${name} SHARED ${Q_SOURCES})
    else()
        qel_library_objects(${name} "${Q_SOURCES}" "${Q_PUBLIC}" "${Q_PRIVATE}")
        add_library(${name} SHARED $<TARGET_OBJECTS:${name}_objects>)
    endif()
    add_library(Qel::${name} ALIAS ${name})
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                              $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
                                              $<INSTALL_INTERFACE:include/qel>)
    target_link_libraries(${name} PUBLIC ${Q_PUBLIC} PRIVATE ${Q_PRIVATE})
    # The headers use C++20 (std::span, concepts): an application linking the library gets it.
    target_compile_features(${name} PUBLIC cxx_std_20)
    # Goes with -fno-semantic-interposition (top-level CMakeLists): calls within the library
    # bind to its own functions when it is linked.
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION}
                                             SOVERSION ${PROJECT_VERSION_MAJOR})
endfunction()
