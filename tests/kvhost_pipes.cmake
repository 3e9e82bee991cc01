# Photos that are no regular files (a FIFO), which only a Unix shell makes.
add_test(NAME kvhost_pipes COMMAND bash ${CMAKE_SOURCE_DIR}/tests/kvhost_pipes.sh)
set_tests_properties(kvhost_pipes PROPERTIES TIMEOUT 300)
