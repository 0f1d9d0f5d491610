# The portable part of the account-completion dialog (host and Windows):
# JPEG decoding, the area and bank maps, the form's checks.
# JpegMemoryCounter stands in for libjpeg's system memory functions in this
# program, so the JPEG tests can count what the library takes.
ostrane_add_test(signup_rules_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/JpegFixtures.cpp
        ${CMAKE_CURRENT_LIST_DIR}/JpegMemoryCounter.cpp
        ${CMAKE_CURRENT_LIST_DIR}/JpegDecoderTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/JpegBoundsTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/AreaMapTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SignUpRulesTests.cpp
    LIBS signup_rules)
