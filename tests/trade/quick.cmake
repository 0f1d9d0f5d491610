# The quick buy and sell dialogs, run modally in process against both
# stand-ins (tests/standin/run_with.py starts them per test process).
find_program(OSTRANE_PYTHON3 python3)
if(OSTRANE_WINDOWS AND OSTRANE_PYTHON3)
    add_executable(quick_order_dialog_tests
        ${CMAKE_CURRENT_LIST_DIR}/QuickOrderDialogTests.cpp
        ${PROJECT_SOURCE_DIR}/tests/networking/StandinControl.cpp
        ${PROJECT_SOURCE_DIR}/tests/core/MarketDataStandin.cpp
        $<TARGET_OBJECTS:resources>)
    target_link_libraries(quick_order_dialog_tests PRIVATE quick_order_dialogs core Ostrane::curl GTest::gmock
        GTest::gtest_main)
    target_compile_definitions(quick_order_dialog_tests PRIVATE OSTRANE_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(quick_order_dialog_tests PROPERTIES CROSSCOMPILING_EMULATOR
        "${OSTRANE_PYTHON3};-B;${PROJECT_SOURCE_DIR}/tests/standin/run_with.py;--webservice;--marketdata;--;${CMAKE_CROSSCOMPILING_EMULATOR}")
    gtest_discover_tests(quick_order_dialog_tests
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT 300
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endif()

# gui.quickorder: the program (mainwindow_app) beside the stand-in exchange:
# a quick buy from the chart window's tool bar, then that order cancelled
# from "撤单" in the trade window; "下单" after the session went while the
# dialog was open brings up the lock.
if(OSTRANE_WINDOWS AND OSTRANE_PYTHON3 AND EXISTS ${PROJECT_SOURCE_DIR}/tests/gui/CMakeLists.txt)
    add_test(NAME gui.quickorder
        COMMAND ${OSTRANE_PYTHON3} -B ${CMAKE_CURRENT_LIST_DIR}/QuickOrderGui.py
            --probe $<TARGET_FILE:gui_probe> --app $<TARGET_FILE:mainwindow_app>
            --artifacts ${CMAKE_BINARY_DIR}/artifacts/gui)
    set_tests_properties(gui.quickorder PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL TRUE)
endif()
