# The installed gallery, copied to a folder outside the checkout, renders its shipped forms from
# the copy. The checkout (and with it the build tree) is hidden under an empty file system in a
# private mount namespace while it runs; where user namespaces are not allowed the run is not
# hidden, and the check of the folder the program names still catches a compiled-in path.
# Uses run() and the variables of install_test.cmake.
string(MD5 tag ${WORK})
set(moved /tmp/qel-moved-install-${tag})
file(REMOVE_RECURSE ${moved})
file(COPY ${prefix}/ DESTINATION ${moved})
file(GLOB forms ${moved}/share/qel/qelgallery/forms/*.qfm)
list(LENGTH forms form_count)
if(form_count EQUAL 0)
    message(FATAL_ERROR "no forms installed under share/qel/qelgallery/forms")
endif()

run(${moved}/bin/qelgallery --help)
if(NOT out MATCHES "shipped forms: ${moved}/share/qel/qelgallery/forms\n")
    message(FATAL_ERROR "the moved gallery does not use its own forms:\n${out}")
endif()

execute_process(COMMAND unshare -rm true RESULT_VARIABLE private_mounts)
set(render ${moved}/bin/qelgallery -o ${moved}/out)
if(private_mounts EQUAL 0)
    run(unshare -rm sh -c "mount -t tmpfs none \"$0\" && exec \"$@\"" ${CHECKOUT} ${render})
else()
    message(STATUS "gallery: the checkout is not hidden (no private mount namespace)")
    run(${render})
endif()
# The X11 backend's module loads from the moved prefix as well: on a display that cannot exist the
# live gallery says it needs a display, not that the module did not load.
file(GLOB_RECURSE x11_module ${moved}/libqelplatform_x11.so)
if(x11_module)
    set(live ${CMAKE_COMMAND} -E env DISPLAY=unix:99999 ${moved}/bin/qelgallery --live)
    if(private_mounts EQUAL 0)
        set(live unshare -rm sh -c "mount -t tmpfs none \"$0\" && exec \"$@\"" ${CHECKOUT} ${live})
    endif()
    execute_process(COMMAND ${live} RESULT_VARIABLE live_rc ERROR_VARIABLE live_err)
    if(NOT live_rc EQUAL 1 OR NOT live_err MATCHES "needs an X display")
        message(FATAL_ERROR "gallery --live from the moved install (${live_rc}):\n${live_err}")
    endif()
endif()
file(GLOB pictures ${moved}/out/*.png)
list(LENGTH pictures picture_count)
file(REMOVE_RECURSE ${moved})
# Report lists add pictures of their row editors, so there are at least as many as forms.
if(picture_count LESS form_count)
    message(FATAL_ERROR "gallery: ${picture_count} pictures of ${form_count} forms\n${out}")
endif()
message(STATUS "gallery: ${form_count} forms rendered from the moved install")
