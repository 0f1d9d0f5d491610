# mainwindow_lock_tests: the main window in process beside the stand-in web
# service and market-data server (tests/standin/run_with.py starts them per
# test process): the trade window's lock against hiding, showing and the
# quick orders, and an unlock with another account.
find_program(OSTRANE_PYTHON3 python3)
if(NOT OSTRANE_PYTHON3)
    message(STATUS "shell: python3 missing, main window lock tests not built")
    return()
endif()

add_executable(mainwindow_lock_tests
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowLockTests.cpp
    ${PROJECT_SOURCE_DIR}/tests/networking/StandinControl.cpp
    ${PROJECT_SOURCE_DIR}/tests/core/MarketDataStandin.cpp
    $<TARGET_OBJECTS:resources>)
target_link_libraries(mainwindow_lock_tests PRIVATE shell Ostrane::curl GTest::gmock GTest::gtest_main)
target_compile_definitions(mainwindow_lock_tests PRIVATE OSTRANE_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(mainwindow_lock_tests PROPERTIES CROSSCOMPILING_EMULATOR
    "${OSTRANE_PYTHON3};-B;${PROJECT_SOURCE_DIR}/tests/standin/run_with.py;--webservice;--marketdata;--;${CMAKE_CROSSCOMPILING_EMULATOR}")
gtest_discover_tests(mainwindow_lock_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
