# The settings' save on a full disk: a small tmpfs mounted before the tests
# that want it and unmounted after them; Wine reaches it through Z:.
set(KV_FULL_DISK ${CMAKE_BINARY_DIR}/full_disk)
string(REPLACE "/" "\\" KV_FULL_DISK_WINDOWS "Z:${KV_FULL_DISK}\\")
add_test(NAME full_disk_mount COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/full_disk.sh mount ${KV_FULL_DISK})
add_test(NAME full_disk_unmount COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/full_disk.sh unmount ${KV_FULL_DISK})
set_tests_properties(full_disk_mount PROPERTIES FIXTURES_SETUP full_disk)
set_tests_properties(full_disk_unmount PROPERTIES FIXTURES_CLEANUP full_disk)
set_tests_properties(test_settings test_ui_host_options PROPERTIES FIXTURES_REQUIRED full_disk
                     ENVIRONMENT "KV_FULL_DISK=${KV_FULL_DISK_WINDOWS}")
