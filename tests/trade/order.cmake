# The order forms' rules, in both builds (the host runs them under the
# sanitizers).
ostrane_add_test(order_rules_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/CommodityPickerRowsTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DeliveryReminderRulesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ListingRulesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/OrderBookTextsTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/OrderEntryCheckTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/OrderFormRulesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TabGridRowsTest.cpp
    LIBS trade_rules)

# The buy and sell panels, their order-book box, tab grid and the code
# picker, created in process as children of a test window, against both
# stand-ins (tests/standin/run_with.py starts them per test process).
find_program(OSTRANE_PYTHON3 python3)
if(OSTRANE_WINDOWS AND OSTRANE_PYTHON3)
    add_executable(order_panel_tests
        ${CMAKE_CURRENT_LIST_DIR}/OrderPanelTests.cpp
        ${PROJECT_SOURCE_DIR}/tests/networking/StandinControl.cpp
        ${PROJECT_SOURCE_DIR}/tests/core/MarketDataStandin.cpp
        $<TARGET_OBJECTS:resources>)
    target_link_libraries(order_panel_tests PRIVATE trade core Ostrane::curl GTest::gmock GTest::gtest_main)
    target_compile_definitions(order_panel_tests PRIVATE OSTRANE_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(order_panel_tests PROPERTIES CROSSCOMPILING_EMULATOR
        "${OSTRANE_PYTHON3};-B;${PROJECT_SOURCE_DIR}/tests/standin/run_with.py;--webservice;--marketdata;--;${CMAKE_CROSSCOMPILING_EMULATOR}")
    gtest_discover_tests(order_panel_tests
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT 300
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endif()
