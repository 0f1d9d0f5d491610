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

# stub_installer + gui.updater: the program under Wine beside the stand-in
#   exchange, whose web service serves the stub at its download path; the
#   upgrade prompts and dialog, the About box and the two password dialogs.
add_executable(stub_installer WIN32 ${CMAKE_CURRENT_LIST_DIR}/StubInstaller.c)
target_link_options(stub_installer PRIVATE -municode)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
if(EXISTS ${PROJECT_SOURCE_DIR}/tests/gui/CMakeLists.txt)
    add_test(NAME gui.updater
        COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_LIST_DIR}/UpdaterGui.py
            --probe $<TARGET_FILE:gui_probe> --app $<TARGET_FILE:mainwindow_app>
            --installer $<TARGET_FILE:stub_installer>
            --artifacts ${CMAKE_BINARY_DIR}/artifacts/gui)
    set_tests_properties(gui.updater PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 RUN_SERIAL TRUE)
endif()
