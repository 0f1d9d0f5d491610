# The account panels: passwords, account data, friends and the bank card.
#
# trade_account_rules_tests: the checks, the countdown and the rows in plain
#   data (host and Windows).
# trade_account_panel_tests: the panels created as children of a test
#   window, against the stand-in web service.
ostrane_add_test(trade_account_rules_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/AccountRulesTests.cpp
    LIBS trade_rules)

if(OSTRANE_WINDOWS)
    find_program(OSTRANE_PYTHON3 python3)
    if(NOT OSTRANE_PYTHON3)
        message(STATUS "trade: python3 missing, account panel tests not built")
        return()
    endif()

    add_executable(trade_account_panel_tests
        ${CMAKE_CURRENT_LIST_DIR}/PasswordPanelTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/AccountPanelTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/BankCardPanelTests.cpp
        ${PROJECT_SOURCE_DIR}/tests/shell/signup/JpegFixtures.cpp
        ${PROJECT_SOURCE_DIR}/tests/networking/StandinControl.cpp
        ${PROJECT_SOURCE_DIR}/tests/networking/UiThreadPumpWin.cpp
        $<TARGET_OBJECTS:resources>)
    target_link_libraries(trade_account_panel_tests PRIVATE trade Ostrane::curl GTest::gmock GTest::gtest_main)
    target_compile_definitions(trade_account_panel_tests PRIVATE OSTRANE_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(trade_account_panel_tests PROPERTIES CROSSCOMPILING_EMULATOR
        "${OSTRANE_PYTHON3};-B;${PROJECT_SOURCE_DIR}/tests/standin/run_with.py;--webservice;--marketdata;--;${CMAKE_CROSSCOMPILING_EMULATOR}")
    gtest_discover_tests(trade_account_panel_tests
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT 300
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endif()

# gui.trade_account: the program (mainwindow_app) beside the stand-in
# exchange: the login password changed from the trade window's tree, and
# the account panels one after the other.
if(OSTRANE_WINDOWS AND EXISTS ${PROJECT_SOURCE_DIR}/tests/gui/CMakeLists.txt)
    add_test(NAME gui.trade_account
        COMMAND ${OSTRANE_PYTHON3} -B ${CMAKE_CURRENT_LIST_DIR}/AccountPanelsGui.py
            --probe $<TARGET_FILE:gui_probe> --app $<TARGET_FILE:mainwindow_app>
            --artifacts ${CMAKE_BINARY_DIR}/artifacts/gui)
    set_tests_properties(gui.trade_account PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL TRUE)
endif()
