# Tests of the quote connection and the main window's controller part.
# quoteconnection_tests needs no server (controller with fake windows, the
# server entry's parser, the host name lookup, the retry delays);
# quoteconnection_loopback_tests runs against the stand-in market-data server
# on 127.0.0.1, one per test process, started by tests/standin/run_with.py as
# the program's emulator (under Wine in the Windows build, directly in the
# host build).
if(NOT TARGET networking)
    return()
endif()

ostrane_add_test(quoteconnection_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/RootViewControllerTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/QuoteServerAddressTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/HostLookupTest.cpp
    LIBS core networking)

find_program(OSTRANE_PYTHON3 python3)
if(NOT OSTRANE_PYTHON3)
    message(STATUS "core: python3 missing, quote connection loopback tests not built")
    return()
endif()

set(quoteconnection_loopback_sources
    ${CMAKE_CURRENT_LIST_DIR}/QuoteConnectionLoopbackTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarketDataStandin.cpp)
if(OSTRANE_WINDOWS)
    list(APPEND quoteconnection_loopback_sources ${CMAKE_CURRENT_LIST_DIR}/QuoteSocketWakeupWinTest.cpp)
endif()
add_executable(quoteconnection_loopback_tests ${quoteconnection_loopback_sources})
target_link_libraries(quoteconnection_loopback_tests PRIVATE core networking GTest::gmock GTest::gtest_main)
target_compile_definitions(quoteconnection_loopback_tests PRIVATE OSTRANE_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set(quoteconnection_runner "${OSTRANE_PYTHON3};-B;${PROJECT_SOURCE_DIR}/tests/standin/run_with.py;--marketdata;--")
if(OSTRANE_WINDOWS)
    list(APPEND quoteconnection_runner ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()
set_target_properties(quoteconnection_loopback_tests PROPERTIES CROSSCOMPILING_EMULATOR "${quoteconnection_runner}")
gtest_discover_tests(quoteconnection_loopback_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
