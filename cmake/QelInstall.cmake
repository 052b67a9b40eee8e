# Installing: the five libraries, their public headers in the repository's include layout
# (#include "chem/cstruct.h"), the two programs, a CMake package configuration giving imported
# targets Qel::<library> to find_package(Qel), and a pkg-config file qel.pc.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(qel_libraries qelplatform qelbasepack qelmathpack qelchempack qelguipack)
set(qel_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Qel)

# The libraries find each other next to themselves, the programs in ../lib, wherever the prefix is.
set_target_properties(${qel_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${qel_libraries} EXPORT QelTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qel)
# The platform's modules, in the folder beside the libraries where the platform looks for them.
get_property(qel_modules GLOBAL PROPERTY QEL_PLATFORM_MODULES)
foreach(module ${qel_modules})
    get_target_property(folder ${module} QEL_INSTALL_FOLDER)
    install(TARGETS ${module} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/${folder})
endforeach()
foreach(program qelchem qelgallery qeldesigner)
    if(TARGET ${program})
        set_target_properties(${program} PROPERTIES
            INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()

# The gallery's forms and the files they name, in the layout of tools/ so that the names relative
# to a form (../../qelchem/data/demo.sdf) hold in both; the program finds them from where it lies.
if(TARGET qelgallerycore)
    set(qel_gallery_data ${CMAKE_INSTALL_DATADIR}/qel/qelgallery/forms)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/tools/qelgallery/forms/ DESTINATION ${qel_gallery_data})
    install(FILES ${PROJECT_SOURCE_DIR}/tools/qelchem/data/demo.sdf
            DESTINATION ${CMAKE_INSTALL_DATADIR}/qel/qelchem/data)
    file(RELATIVE_PATH forms_from_bin /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${qel_gallery_data})
    target_compile_definitions(qelgallerycore PRIVATE
        QEL_GALLERY_INSTALLED_FORMS_FROM_BIN="${forms_from_bin}")
endif()

# The public headers, by the list in public_headers.txt.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/public_headers.txt public_headers REGEX "^[a-z]")
foreach(header ${public_headers})
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${header}
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qel/${folder})
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/include/qel/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qel/qel)

install(EXPORT QelTargets NAMESPACE Qel:: DESTINATION ${qel_cmake_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QelConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/QelConfig.cmake INSTALL_DESTINATION ${qel_cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QelConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QelConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/QelConfigVersion.cmake
        DESTINATION ${qel_cmake_dir})

set(QEL_PC_CFLAGS "")
if(X11_FOUND)
    set(QEL_PC_CFLAGS "-DQEL_HAVE_X11=1")
endif()
# The prefix is taken from where the file lies, so an install moved or made with --prefix works.
file(RELATIVE_PATH QEL_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/qel.pc.in ${CMAKE_CURRENT_BINARY_DIR}/qel.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
