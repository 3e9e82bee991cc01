# The calendar export converter's note lines (Linux only, no Wine).
add_test(NAME notes_from_ics
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/notes_ics.py ${CMAKE_SOURCE_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/notes_ics)
set_tests_properties(notes_from_ics PROPERTIES TIMEOUT 120)
