# The picker once more on a second virtual display of 16 bits per pixel,
# where the row surface is 5-5-5 and every painted row is dithered. The
# display and its Wine prefix are set up by scripts/run-16bit.
foreach(name test_ui_picker test_screen_rows)
    add_test(NAME ${name}_16bit
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-16bit $<TARGET_FILE:${name}> --gtest_color=no)
    set_tests_properties(${name}_16bit PROPERTIES TIMEOUT 600 RESOURCE_LOCK display16)
endforeach()
