# The fuzzer once more at a second seed, so that each CI run tries twice the
# CI size of distinct cases (the first seed is the program's own default).
if(TARGET test_robust_fuzz)
    add_test(NAME test_robust_fuzz_seed2 COMMAND test_robust_fuzz --gtest_color=no --seed 2)
    set_tests_properties(test_robust_fuzz_seed2 PROPERTIES TIMEOUT 600)
endif()
