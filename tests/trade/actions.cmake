# trade_action_walk_tests: every panel of the trade window's registry with its
# actions' replies held at the stand-in web service (beside the market-data
# stand-in, for the orders). One test per panel's recipe, so that ctest runs
# them side by side. Windows only.
if(NOT OSTRANE_WINDOWS)
    return()
endif()
find_program(OSTRANE_PYTHON3 python3)
if(NOT OSTRANE_PYTHON3)
    message(STATUS "trade: python3 missing, action walk tests not built")
    return()
endif()

add_executable(trade_action_walk_tests
    ${CMAKE_CURRENT_LIST_DIR}/ActionWalkTests.cpp
    ${PROJECT_SOURCE_DIR}/tests/networking/StandinControl.cpp
    ${PROJECT_SOURCE_DIR}/tests/core/MarketDataStandin.cpp
    $<TARGET_OBJECTS:resources>)
target_link_libraries(trade_action_walk_tests PRIVATE trade quick_order_dialogs Ostrane::curl GTest::gmock GTest::gtest_main)
target_compile_definitions(trade_action_walk_tests PRIVATE OSTRANE_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(trade_action_walk_tests PROPERTIES CROSSCOMPILING_EMULATOR
    "${OSTRANE_PYTHON3};-B;${PROJECT_SOURCE_DIR}/tests/standin/run_with.py;--webservice;--marketdata;--;${CMAKE_CROSSCOMPILING_EMULATOR}")
gtest_discover_tests(trade_action_walk_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
