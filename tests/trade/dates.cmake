# The date-range queries, the bank transfer panels and the points panel.
#
# trade_query_rules_tests: dates, rows, the amount filter and the checks
#   (no window).
# trade_query_panel_tests: the panels created as children of a test window,
#   against the stand-in web service (tests/standin/run_with.py starts one
#   per test process).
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
