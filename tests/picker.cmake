# The picker's dialog test saves a screenshot of the open picker into the
# source tree's docs/ folder.
target_compile_definitions(test_ui_picker PRIVATE PICKER_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
