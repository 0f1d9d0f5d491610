# trade_window_tests: the trade window in process beside both stand-ins, the
# web service and the market-data server (tests/standin/run_with.py starts
# them per test process). Windows only.
if(NOT OSTRANE_WINDOWS)
    return()
endif()
find_program(OSTRANE_PYTHON3 python3)
if(NOT OSTRANE_PYTHON3)
    message(STATUS "trade: python3 missing, trade window tests not built")
    return()
endif()

add_executable(trade_window_tests
    ${CMAKE_CURRENT_LIST_DIR}/TradeWindowTests.cpp
    ${PROJECT_SOURCE_DIR}/tests/networking/StandinControl.cpp
    ${PROJECT_SOURCE_DIR}/tests/core/MarketDataStandin.cpp
    $<TARGET_OBJECTS:resources>)
target_link_libraries(trade_window_tests PRIVATE trade Ostrane::curl GTest::gmock GTest::gtest_main)
target_compile_definitions(trade_window_tests PRIVATE OSTRANE_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(trade_window_tests PROPERTIES CROSSCOMPILING_EMULATOR
    "${OSTRANE_PYTHON3};-B;${PROJECT_SOURCE_DIR}/tests/standin/run_with.py;--webservice;--marketdata;--;${CMAKE_CROSSCOMPILING_EMULATOR}")
gtest_discover_tests(trade_window_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# gui.trade: the program (mainwindow_app) beside the stand-in exchange: funds
# and holdings after the login, lock and unlock, logging out.
if(EXISTS ${PROJECT_SOURCE_DIR}/tests/gui/CMakeLists.txt)
    add_test(NAME gui.trade
        COMMAND ${OSTRANE_PYTHON3} -B ${CMAKE_CURRENT_LIST_DIR}/TradeWindowGui.py
            --probe $<TARGET_FILE:gui_probe> --app $<TARGET_FILE:mainwindow_app>
            --artifacts ${CMAKE_BINARY_DIR}/artifacts/gui)
    set_tests_properties(gui.trade PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL TRUE)
endif()
