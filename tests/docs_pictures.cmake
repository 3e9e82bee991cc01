# The README's pictures against what their commands make now. The window
# pictures are the captures of three UI tests, which run first.
add_test(NAME docs_pictures COMMAND bash ${CMAKE_SOURCE_DIR}/tests/docs_pictures.sh)
set_tests_properties(docs_pictures PROPERTIES TIMEOUT 600 FIXTURES_REQUIRED docs_captures
                     RESOURCE_LOCK display)
foreach(capture test_ui_settings_dialog_export test_ui_picker test_ui_host_view)
    if(TEST ${capture})
        set_tests_properties(${capture} PROPERTIES FIXTURES_SETUP docs_captures)
    endif()
endforeach()
