# test_host_cli's full temporary folder case, on a small tmpfs volume that
# the script mounts and fills (the tests run as root; without the right to
# mount it says so and passes by skipping).
if(TARGET test_host_cli)
    add_test(NAME test_host_cli_full_temp
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/host_full_temp.sh $<TARGET_FILE:test_host_cli>)
    set_tests_properties(test_host_cli_full_temp PROPERTIES TIMEOUT 300)
endif()
