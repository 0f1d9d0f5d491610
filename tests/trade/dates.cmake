# The date-range queries, the bank transfer panels and the points panel.
#
# trade_query_rules_tests: dates, rows, the amount filter and the checks
#   (no window).
# trade_query_panel_tests: the panels created as children of a test window,
#   against the stand-in web service (tests/standin/run_with.py starts one
#   per test process).
if(OSTRANE_WINDOWS)
    ostrane_add_test(trade_query_rules_tests
        SOURCES
            ${CMAKE_CURRENT_LIST_DIR}/QueryRulesTests.cpp
            ${CMAKE_CURRENT_LIST_DIR}/TransferRulesTests.cpp
        LIBS trade)

    find_program(OSTRANE_PYTHON3 python3)
    if(NOT OSTRANE_PYTHON3)
        message(STATUS "trade: python3 missing, panel tests not built")
        return()
    endif()

    add_executable(trade_query_panel_tests
        ${CMAKE_CURRENT_LIST_DIR}/QueryPanelTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TransferPanelTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/PointsPanelTests.cpp
        ${PROJECT_SOURCE_DIR}/tests/networking/StandinControl.cpp
        ${PROJECT_SOURCE_DIR}/tests/networking/UiThreadPumpWin.cpp
        $<TARGET_OBJECTS:resources>)
    target_link_libraries(trade_query_panel_tests PRIVATE trade Ostrane::curl GTest::gmock GTest::gtest_main)
    target_compile_definitions(trade_query_panel_tests PRIVATE OSTRANE_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(trade_query_panel_tests PROPERTIES CROSSCOMPILING_EMULATOR
        "${OSTRANE_PYTHON3};-B;${PROJECT_SOURCE_DIR}/tests/standin/run_with.py;--webservice;--;${CMAKE_CROSSCOMPILING_EMULATOR}")
    gtest_discover_tests(trade_query_panel_tests
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT 300
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

    # The panels as a program of their own, driven and photographed from outside
    # by the GUI bench (tests/gui); gui_probe comes from tests/gui, added after
    # this folder.
    add_executable(trade_panels_showcase WIN32
        ${CMAKE_CURRENT_LIST_DIR}/TradePanelsShowcase.cpp
        ${PROJECT_SOURCE_DIR}/tests/networking/StandinControl.cpp
        $<TARGET_OBJECTS:resources>)
    target_link_options(trade_panels_showcase PRIVATE -municode)
    target_link_libraries(trade_panels_showcase PRIVATE trade Ostrane::curl)
    if(EXISTS ${PROJECT_SOURCE_DIR}/tests/gui/CMakeLists.txt)
        add_test(NAME gui.trade_panels
            COMMAND ${OSTRANE_PYTHON3} -B ${PROJECT_SOURCE_DIR}/tests/standin/run_with.py --webservice --
                ${OSTRANE_PYTHON3} -B ${CMAKE_CURRENT_LIST_DIR}/test_trade_panels_gui.py
                --probe $<TARGET_FILE:gui_probe> --showcase $<TARGET_FILE:trade_panels_showcase>
                --artifacts ${CMAKE_BINARY_DIR}/artifacts/gui)
        set_tests_properties(gui.trade_panels PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)
    endif()
endif()
