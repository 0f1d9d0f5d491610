# The updater, the About box and the two password dialogs.
#
# updater_rules_tests: the percentage, the installer's name, the password
#   forms' checks and the send button's countdown (no window).
ostrane_add_test(updater_rules_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/UpgradeRulesTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/PasswordFormRulesTests.cpp
    LIBS shell)
