# The account-completion dialog and the photo choice (shell/signup).
#
# signup_tests: JpegBitmap and the photo choice (no stand-in).
ostrane_add_test(signup_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/signup/JpegFixtures.cpp
        ${CMAKE_CURRENT_LIST_DIR}/signup/JpegBitmapTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/signup/PhotoChoiceTests.cpp
    LIBS signup)
