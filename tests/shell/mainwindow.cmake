# The main window and the start-up.
#
# mainwindow_tests: the main window in process (hidden under the test's own
#   funnels for the login dialog and the message boxes, a fake web service).
# mainwindow_app: the program itself (shell/Main.cpp) with the test-only
#   captcha seed linked in (OSTRANE_TEST_CAPTCHA_SEED), so that a test can
#   log in; the shipped Ostrane.exe never links it.
# gui.mainwindow: mainwindow_app under Wine beside the stand-in exchange,
#   driven and photographed from outside by the GUI bench (tests/gui).
# gui.mainwindow.web: the same set-up; the notices scrolling in the status
#   bar and the pages the title bar and the notices open.
ostrane_add_test(mainwindow_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/MainWindowTests.cpp
        $<TARGET_OBJECTS:resources>
    LIBS shell)

add_executable(mainwindow_app WIN32
    ${PROJECT_SOURCE_DIR}/shell/Main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoginCaptchaTestSeed.cpp
    $<TARGET_OBJECTS:resources>)
target_link_options(mainwindow_app PRIVATE -municode)
target_link_libraries(mainwindow_app PRIVATE shell)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
if(EXISTS ${PROJECT_SOURCE_DIR}/tests/gui/CMakeLists.txt)
    add_test(NAME gui.mainwindow
        COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_LIST_DIR}/MainWindowGui.py
            --probe $<TARGET_FILE:gui_probe> --app $<TARGET_FILE:mainwindow_app>
            --artifacts ${CMAKE_BINARY_DIR}/artifacts/gui)
    set_tests_properties(gui.mainwindow PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL TRUE)
    add_test(NAME gui.mainwindow.web
        COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_LIST_DIR}/MainWindowWebGui.py
            --probe $<TARGET_FILE:gui_probe> --app $<TARGET_FILE:mainwindow_app>
            --artifacts ${CMAKE_BINARY_DIR}/artifacts/gui)
    set_tests_properties(gui.mainwindow.web PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL TRUE)
endif()
