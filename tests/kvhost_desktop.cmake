# scripts/kvhost on a person's desktop: a second virtual display plays the
# user's screen. Its windows also open on the private display in some
# cases, so it takes the display alone as the window tests do.
add_test(NAME kvhost_desktop COMMAND bash ${CMAKE_SOURCE_DIR}/tests/kvhost_desktop.sh)
set_tests_properties(kvhost_desktop PROPERTIES TIMEOUT 600 RESOURCE_LOCK display)
