# The main window's bars: the layout, text, ticker and address rules, and the
# title, tool and status bars driven in hidden windows.
ostrane_add_test(bars_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/BarsLayoutTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/BarsTextTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/BarsTickerGeometryTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/BarsAddressTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/BarsTitleBarTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/BarsToolBarTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/BarsStatusBarTests.cpp
        $<TARGET_OBJECTS:resources>
    LIBS shell)
target_include_directories(bars_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# The three bars hosted in one frame, looked at from outside (screenshot in
# the artifacts folder); needs the GUI bench of tests/gui.
add_executable(bars_showcase WIN32 ${CMAKE_CURRENT_LIST_DIR}/BarsShowcase.cpp $<TARGET_OBJECTS:resources>)
target_link_options(bars_showcase PRIVATE -municode)
target_link_libraries(bars_showcase PRIVATE shell)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME gui.bars
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_bars_showcase.py
        --probe $<TARGET_FILE:gui_probe> --showcase $<TARGET_FILE:bars_showcase>
        --artifacts ${CMAKE_BINARY_DIR}/artifacts/gui)
set_tests_properties(gui.bars PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)
