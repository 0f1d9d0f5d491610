# Tests of the market-data core: frame decoder, body reader, command lines,
# model, packet handlers, server clock and calendar, custom lists, and the
# current commodity's series (bar keys, tick folding, padding, its frames).
# Built for Windows (run under Wine) and for the host (sanitizers).
ostrane_add_test(marketdata_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/MVEFrameDecoderTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MVEBodyReaderTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MVECommandLineTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ClientCoreTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MVEClientHandlerTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TradingCalendarTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CustomListsTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/BarPeriodTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CommodityDataTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SeriesTotalsTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/BarPaddingTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CommodityHandlerTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/QuoteMergeBytesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/NameBoundTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CodeBoundTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CategoryLimitTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MinutePointLimitTest.cpp
    LIBS core)
