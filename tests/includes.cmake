# The folders' include rule (scripts/check-includes): no include arrow points
# back up a layer, every folder with sources stands in one, and only the
# owners reach for the module-wide record and instance handle. The second
# entry plants a back-arrow in a copy of each folder in turn and expects the
# rule to fail on every one.
add_test(NAME include_rule COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-includes)
add_test(NAME include_rule_self_test COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-includes --self-test)
