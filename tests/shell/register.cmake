# The registration dialog and the risk notice, which nothing in the program
# opens (shell/register, shell/risk).
#
# register_rules_tests: the rules, and the risk notice run in process.
# register_dialog_tests: the registration run in process against the stand-in
#   web service (tests/standin/run_with.py starts one per test process).
# register_showcase: both dialogs as a program of their own, for screenshots.
ostrane_add_test(register_rules_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/register/RegisterRulesTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/register/RiskNoticeTests.cpp
        $<TARGET_OBJECTS:resources>
    LIBS shell)

find_program(OSTRANE_PYTHON3 python3)
if(NOT OSTRANE_PYTHON3)
    return()
endif()

add_executable(register_dialog_tests
    ${CMAKE_CURRENT_LIST_DIR}/register/RegisterDialogTests.cpp
    ${PROJECT_SOURCE_DIR}/tests/networking/StandinControl.cpp
    $<TARGET_OBJECTS:resources>)
target_link_libraries(register_dialog_tests PRIVATE shell Ostrane::curl GTest::gmock GTest::gtest_main)
target_compile_definitions(register_dialog_tests PRIVATE OSTRANE_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(register_dialog_tests PROPERTIES CROSSCOMPILING_EMULATOR
    "${OSTRANE_PYTHON3};-B;${PROJECT_SOURCE_DIR}/tests/standin/run_with.py;--webservice;--;${CMAKE_CROSSCOMPILING_EMULATOR}")
gtest_discover_tests(register_dialog_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# The showcase links the test-only captcha seed (OSTRANE_TEST_CAPTCHA_SEED).
add_executable(account_showcase WIN32
    ${CMAKE_CURRENT_LIST_DIR}/register/AccountShowcase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoginCaptchaTestSeed.cpp
    $<TARGET_OBJECTS:resources>)
target_link_options(account_showcase PRIVATE -municode)
target_link_libraries(account_showcase PRIVATE shell)

# gui_probe comes from tests/gui, added after this folder.
if(EXISTS ${PROJECT_SOURCE_DIR}/tests/gui/CMakeLists.txt)
    add_test(NAME gui.register
        COMMAND ${OSTRANE_PYTHON3} -B ${PROJECT_SOURCE_DIR}/tests/standin/run_with.py --webservice --
            ${OSTRANE_PYTHON3} -B ${CMAKE_CURRENT_LIST_DIR}/register/test_account_gui.py
            --probe $<TARGET_FILE:gui_probe> --showcase $<TARGET_FILE:account_showcase>
            --artifacts ${CMAKE_BINARY_DIR}/artifacts/gui)
    set_tests_properties(gui.register PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)
endif()
