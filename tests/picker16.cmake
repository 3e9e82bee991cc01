# The picker once more on a second virtual display of 16 bits per pixel,
# where the row surface is 5-5-5 and every painted row is dithered. The
# display and its Wine prefix are set up by scripts/run-16bit.
foreach(name test_ui_picker test_screen_rows)
    add_test(NAME ${name}_16bit
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-16bit $<TARGET_FILE:${name}> --gtest_color=no)
    set_tests_properties(${name}_16bit PROPERTIES TIMEOUT 600 RESOURCE_LOCK display16)
endforeach()

# The picker's windows are unmanaged, as the robustness programs' are (see
# robust.cmake): Xvfb runs no window manager, and Wine would wait 2 s for
# one each time a picker closes. The per-program key holds whatever the
# copied prefix says for all programs. (The screen rows open no window.)
add_test(NAME test_ui_picker_16bit_unmanaged
         COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-16bit reg add
                 "HKCU\\Software\\Wine\\AppDefaults\\test_ui_picker.exe\\X11 Driver" /v Managed /d N /f)
set_tests_properties(test_ui_picker_16bit_unmanaged PROPERTIES FIXTURES_SETUP test_ui_picker_16bit_windows
                     RESOURCE_LOCK display16)
set_tests_properties(test_ui_picker_16bit PROPERTIES FIXTURES_REQUIRED test_ui_picker_16bit_windows)
