# The registration dialog and the risk notice, which nothing in the program
# opens (shell/register, shell/risk).
#
# register_rules_tests: the rules, and the risk notice run in process.
# register_dialog_tests: the registration run in process against the stand-in
#   web service (tests/standin/run_with.py starts one per test process).
# register_showcase: both dialogs as a program of their own, for screenshots.
ostrane_add_test(register_rules_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/register/RegisterRulesTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/register/RiskNoticeTests.cpp
        $<TARGET_OBJECTS:resources>
    LIBS shell)
