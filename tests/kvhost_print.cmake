# kvhost's PDF of its pages, read back with qpdf and poppler-utils.
add_test(NAME kvhost_print COMMAND bash ${CMAKE_SOURCE_DIR}/tests/kvhost_print.sh)
set_tests_properties(kvhost_print PROPERTIES TIMEOUT 600)
