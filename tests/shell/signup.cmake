# The account-completion dialog and the photo choice (shell/signup).
#
# signup_tests: JpegBitmap and the photo choice (no stand-in).
ostrane_add_test(signup_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/signup/JpegFixtures.cpp
        ${CMAKE_CURRENT_LIST_DIR}/signup/JpegBitmapTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/signup/PhotoChoiceTests.cpp
    LIBS signup)

find_program(OSTRANE_PYTHON3 python3)
if(NOT OSTRANE_PYTHON3)
    message(STATUS "shell: python3 missing, account-completion dialog tests not built")
    return()
endif()

# signup_dialog_tests: the dialog run modally in process against the stand-in
# web service (tests/standin/run_with.py starts one per test process).
add_executable(signup_dialog_tests
    ${CMAKE_CURRENT_LIST_DIR}/signup/SignUpDialogTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/signup/JpegFixtures.cpp
    ${PROJECT_SOURCE_DIR}/tests/networking/StandinControl.cpp
    $<TARGET_OBJECTS:resources>)
target_link_libraries(signup_dialog_tests PRIVATE signup Ostrane::curl GTest::gmock GTest::gtest_main)
target_compile_definitions(signup_dialog_tests PRIVATE OSTRANE_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(signup_dialog_tests PROPERTIES CROSSCOMPILING_EMULATOR
    "${OSTRANE_PYTHON3};-B;${PROJECT_SOURCE_DIR}/tests/standin/run_with.py;--webservice;--;${CMAKE_CROSSCOMPILING_EMULATOR}")
gtest_discover_tests(signup_dialog_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# gui.signup: the program (mainwindow_app) beside the stand-in exchange: the
# incomplete account completes its data with two photos chosen in the real
# file dialog. gui_probe comes from tests/gui, added after this folder.
if(EXISTS ${PROJECT_SOURCE_DIR}/tests/gui/CMakeLists.txt)
    add_test(NAME gui.signup
        COMMAND ${OSTRANE_PYTHON3} -B ${CMAKE_CURRENT_LIST_DIR}/signup/SignUpGui.py
            --probe $<TARGET_FILE:gui_probe> --app $<TARGET_FILE:mainwindow_app>
            --artifacts ${CMAKE_BINARY_DIR}/artifacts/gui)
    set_tests_properties(gui.signup PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL TRUE)
endif()
