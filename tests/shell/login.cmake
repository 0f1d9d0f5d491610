# The login dialog, remembered accounts and the main window's rules.
#
# login_rules_tests: plain rules and the account file (no window).
# login_dialog_tests: the dialog run modally in process against the stand-in
#   web service (tests/standin/run_with.py starts one per test process).
# login_showcase + gui.login: the dialog as a program of its own, driven and
#   photographed from outside by the GUI bench (tests/gui).
ostrane_add_test(login_rules_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/MainWindowRulesTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/AccountListTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/LoginFormRulesTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/LoginCaptchaTests.cpp
    LIBS shell)

find_program(OSTRANE_PYTHON3 python3)
if(NOT OSTRANE_PYTHON3)
    message(STATUS "shell: python3 missing, login dialog tests not built")
    return()
endif()

add_executable(login_dialog_tests
    ${CMAKE_CURRENT_LIST_DIR}/LoginDialogTests.cpp
    ${PROJECT_SOURCE_DIR}/tests/networking/StandinControl.cpp
    $<TARGET_OBJECTS:resources>)
target_link_libraries(login_dialog_tests PRIVATE shell Ostrane::curl GTest::gmock GTest::gtest_main)
target_compile_definitions(login_dialog_tests PRIVATE OSTRANE_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(login_dialog_tests PROPERTIES CROSSCOMPILING_EMULATOR
    "${OSTRANE_PYTHON3};-B;${PROJECT_SOURCE_DIR}/tests/standin/run_with.py;--webservice;--;${CMAKE_CROSSCOMPILING_EMULATOR}")
gtest_discover_tests(login_dialog_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# The showcase links the test-only captcha seed (OSTRANE_TEST_CAPTCHA_SEED).
add_executable(login_showcase WIN32
    ${CMAKE_CURRENT_LIST_DIR}/LoginShowcase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoginCaptchaTestSeed.cpp
    $<TARGET_OBJECTS:resources>)
target_link_options(login_showcase PRIVATE -municode)
target_link_libraries(login_showcase PRIVATE shell)

# gui_probe comes from tests/gui, added after this folder.
if(EXISTS ${PROJECT_SOURCE_DIR}/tests/gui/CMakeLists.txt)
    add_test(NAME gui.login
        COMMAND ${OSTRANE_PYTHON3} -B ${PROJECT_SOURCE_DIR}/tests/standin/run_with.py --webservice --
            ${OSTRANE_PYTHON3} -B ${CMAKE_CURRENT_LIST_DIR}/test_login_gui.py
            --probe $<TARGET_FILE:gui_probe> --showcase $<TARGET_FILE:login_showcase>
            --artifacts ${CMAKE_BINARY_DIR}/artifacts/gui)
    set_tests_properties(gui.login PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)
endif()
