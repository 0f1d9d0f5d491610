# The cancel list's rules join trade_rules_tests (rules.cmake, included
# before this fragment).
if(TARGET trade_rules_tests)
    target_sources(trade_rules_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CancelRulesTests.cpp)
endif()
