# The Japanese holidays against two independent sources (Debian's
# python3-holidays and python3-workalendar), and the list writer's output
# through the list parser. Both run on Linux and call Wine for the listing.
add_executable(holidays_dump holidays_dump.cpp)
target_link_libraries(holidays_dump PRIVATE kvcore)
target_compile_options(holidays_dump PRIVATE ${KV_WARNINGS})
target_link_options(holidays_dump PRIVATE -static)

add_test(NAME holidays_vs_python
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/holidays_compare.py
                 $<TARGET_FILE:holidays_dump> ${CMAKE_CURRENT_BINARY_DIR}/holidays_jp.txt)
set_tests_properties(holidays_vs_python PROPERTIES TIMEOUT 600)

# Countries' lists as scripts/holidays writes them, against the date-holidays
# package's own answers, read back by the reader; its refusals.
add_test(NAME holidays_lists
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/holidays_list.py ${CMAKE_SOURCE_DIR}
                 $<TARGET_FILE:holidays_dump> ${CMAKE_CURRENT_BINARY_DIR}/holidays)
set_tests_properties(holidays_lists PROPERTIES TIMEOUT 300)
