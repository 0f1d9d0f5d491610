# trade_rules_tests: the trade window's rules in plain data (host and
# Windows): order texts, the function tree, the panel table, the caption
# row's rules and the funds and holdings tables.
ostrane_add_test(trade_rules_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/OrderTextsTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TradeTreeTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FundsHoldingsBookTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/QuickOrderRulesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/OrderFigureRepliesTest.cpp
    LIBS trade_rules)
