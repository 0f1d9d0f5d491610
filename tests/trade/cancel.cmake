# The cancel panel and today's orders and deals, created in process as
# children of a test window, against both stand-ins (tests/standin/
# run_with.py starts them per test process).
find_program(OSTRANE_PYTHON3 python3)
if(OSTRANE_WINDOWS AND OSTRANE_PYTHON3)
    add_executable(cancel_panel_tests
        ${CMAKE_CURRENT_LIST_DIR}/CancelPanelTests.cpp
        ${PROJECT_SOURCE_DIR}/tests/networking/StandinControl.cpp
        ${PROJECT_SOURCE_DIR}/tests/networking/UiThreadPumpWin.cpp
        ${PROJECT_SOURCE_DIR}/tests/core/MarketDataStandin.cpp
        $<TARGET_OBJECTS:resources>)
    target_link_libraries(cancel_panel_tests PRIVATE trade core Ostrane::curl GTest::gmock GTest::gtest_main)
    target_compile_definitions(cancel_panel_tests PRIVATE OSTRANE_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(cancel_panel_tests PROPERTIES CROSSCOMPILING_EMULATOR
        "${OSTRANE_PYTHON3};-B;${PROJECT_SOURCE_DIR}/tests/standin/run_with.py;--webservice;--marketdata;--;${CMAKE_CROSSCOMPILING_EMULATOR}")
    gtest_discover_tests(cancel_panel_tests
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT 300
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endif()
