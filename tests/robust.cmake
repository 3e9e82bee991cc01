# Extra entries of the robustness suite.

# The fuzzer once more at a second seed, so that each CI run tries twice the
# CI size of distinct cases (the first seed is the program's own default).
if(TARGET test_robust_fuzz)
    add_test(NAME test_robust_fuzz_seed2 COMMAND test_robust_fuzz --gtest_color=no --seed 2)
    set_tests_properties(test_robust_fuzz_seed2 PROPERTIES TIMEOUT 600)
endif()

# Xvfb runs no window manager, and Wine waits 2 s for one whenever a managed
# window (any dialog or message box) is hidden. The robustness programs open
# and close hundreds of dialogs and boxes (a page whose text surfaces all
# fail shows 78 of them), so they run with unmanaged windows, a difference
# the plug-in cannot see. The setting is Wine's per-program one.
set(KV_ROBUST_WINDOWED test_robust_fuzz test_ui_robust_dialog test_ui_robust_surfaces)
foreach(program ${KV_ROBUST_WINDOWED})
    if(TARGET ${program})
        add_test(NAME ${program}_unmanaged
                 COMMAND wine reg add "HKCU\\Software\\Wine\\AppDefaults\\${program}.exe\\X11 Driver"
                         /v Managed /d N /f)
        set_tests_properties(${program}_unmanaged PROPERTIES FIXTURES_SETUP ${program}_windows)
        set_tests_properties(${program} PROPERTIES FIXTURES_REQUIRED ${program}_windows)
    endif()
endforeach()
# The fuzzer's GDI faults show "0" boxes, which would take the focus from
# the dialogs of programs running beside it: it holds the display alone.
if(TARGET test_robust_fuzz)
    set_tests_properties(test_robust_fuzz_seed2 PROPERTIES FIXTURES_REQUIRED test_robust_fuzz_windows)
    set_tests_properties(test_robust_fuzz test_robust_fuzz_seed2 PROPERTIES RESOURCE_LOCK display)
endif()
