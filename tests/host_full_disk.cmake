# test_host_files' full-volume case, on a small tmpfs volume that the script
# mounts (the tests run as root; without the right to mount it says so and
# passes by skipping).
if(TARGET test_host_files)
    add_test(NAME test_host_files_full_disk
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/host_full_disk.sh $<TARGET_FILE:test_host_files>)
    set_tests_properties(test_host_files_full_disk PROPERTIES TIMEOUT 300)
endif()
if(TARGET test_host_pdf)
    add_test(NAME test_host_pdf_full_disk
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/host_full_disk.sh $<TARGET_FILE:test_host_pdf> HostPdf.FullDisk)
    set_tests_properties(test_host_pdf_full_disk PROPERTIES TIMEOUT 300)
endif()
