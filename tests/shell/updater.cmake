# The updater, the About box and the two password dialogs.
#
# updater_rules_tests: the percentage, the installer's name, the password
#   forms' checks and the send button's countdown (no window).
ostrane_add_test(updater_rules_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/UpgradeRulesTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/PasswordFormRulesTests.cpp
    LIBS shell)

# updater_download_tests: the installer's download against a server of the
#   test's own on 127.0.0.1 (LoopbackHttpServer.h).
ostrane_add_test(updater_download_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/UpgradeDownloadTests.cpp
    LIBS shell ws2_32)

# updater_dialog_tests: the upgrade dialog run modally in process against
#   such a server; the shell-open funnel records the installer's start.
ostrane_add_test(updater_dialog_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/UpgradeDialogTests.cpp
        $<TARGET_OBJECTS:resources>
    LIBS shell ws2_32)
