# scripts/kvhost, the entry people use from a Linux shell, run as they run it.
add_test(NAME kvhost_script COMMAND bash ${CMAKE_SOURCE_DIR}/tests/kvhost_script.sh)
set_tests_properties(kvhost_script PROPERTIES TIMEOUT 600)
