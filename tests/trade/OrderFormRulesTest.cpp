#include "trade/OrderFormRules.h"

#include <gtest/gtest.h>

namespace Views::Trade {
namespace {

Core::OrderBook Book()
{
    Core::OrderBook book;
    for (int level = 0; level < 5; ++level) {
        book.price[level] = 12.35 + 0.01 * level;     // asks
        book.price[5 + level] = 12.33 - 0.01 * level; // bids
    }
    return book;
}

Core::CommodityDetail Detail()
{
    Core::CommodityDetail detail;
    detail.last = 12.34;
    detail.limitUp = 13.57;
    detail.limitDown = 11.11;
    detail.open = 12.20;
    detail.prevClose = 12.34;
    detail.high = 12.50;
    detail.low = 12.10;
    return detail;
}

TEST(OrderFormRules, PriceListOfBothSides)
{
    const std::vector<std::wstring> buy = PriceListItems(OrderSide::Buy, Book(), Detail());
    const std::vector<std::wstring> expectedBuy = {
        L"卖五价: 12.39", L"卖四价: 12.38", L"卖三价: 12.37", L"卖二价: 12.36", L"卖一价: 12.35",
        L"买一价: 12.33", L"买二价: 12.32", L"买三价: 12.31", L"买四价: 12.30", L"买五价: 12.29",
        L"最新价: 12.34", L"涨停价: 13.57", L"跌停价: 11.11", L"今开价: 12.20", L"昨收价: 12.34",
        L"最高价: 12.50", L"最低价: 12.10"};
    EXPECT_EQ(expectedBuy, buy);

    const std::vector<std::wstring> sell = PriceListItems(OrderSide::Sell, Book(), Detail());
    ASSERT_EQ(17u, sell.size());
    EXPECT_EQ(L"最新价: 12.34", sell[0]);
    EXPECT_EQ(L"卖五价: 12.39", sell[1]);
    EXPECT_EQ(L"买五价: 12.29", sell[10]);
    EXPECT_EQ(L"涨停价: 13.57", sell[11]);
    EXPECT_EQ(L"最低价: 12.10", sell[16]);
}

TEST(OrderFormRules, DefaultPriceIsTheFirstWithinTheLimits)
{
    struct Case {
        const char* name;
        double best, last, prevClose, expected;
    };
    const Case cases[] = {
        {"best price", 12.35, 12.34, 12.00, 12.35},
        {"no best price: the last", 0, 12.34, 12.00, 12.34},
        {"best above the limit", 13.58, 12.34, 12.00, 12.34},
        {"no trade: the previous close", 0, 0, 12.00, 12.00},
        {"best just above within tolerance", 13.570009, 12.34, 12.00, 13.570009},
        {"nothing within", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core::CommodityDetail detail = Detail();
        detail.last = c.last;
        detail.prevClose = c.prevClose;
        EXPECT_DOUBLE_EQ(c.expected, DefaultOrderPrice(c.best, detail));
    }
}

TEST(OrderFormRules, PriceArrows)
{
    struct Case {
        const char* name;
        double price;
        int delta;
        double open, tick, up, down, expected;
    };
    const Case cases[] = {
        {"up arrow raises by a cent", 12.34, -1, 12.20, 0, 13.57, 11.11, 12.35},
        {"down arrow lowers by a cent", 12.34, 1, 12.20, 0, 13.57, 11.11, 12.33},
        {"delta 0 keeps", 12.34, 0, 12.20, 0, 13.57, 11.11, 12.34},
        {"step of a large open", 250.00, -1, 250.00, 0, 300, 200, 250.25},
        {"stops at limit up", 13.57, -1, 12.20, 0, 13.57, 11.11, 13.57},
        {"stops at limit down", 11.11, 1, 12.20, 0, 13.57, 11.11, 11.11},
        {"limits 0 give 0", 12.34, -1, 0, 0, 0, 0, 0},
        {"onto the tick grid first, then up", 12.37, -1, 12.20, 0.10, 13.57, 11.11, 12.31},
        {"on the grid below the open", 12.05, 1, 12.20, 0.10, 13.57, 11.11, 11.99},
        {"already on the grid", 12.50, 0, 12.20, 0.10, 13.57, 11.11, 12.50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core::CommodityDetail detail;
        detail.open = c.open;
        detail.baseValue = c.tick;
        EXPECT_NEAR(c.expected, SteppedPrice(c.price, c.delta, detail, c.up, c.down), 1e-9);
    }
}

TEST(OrderFormRules, QuantityArrows)
{
    struct Case {
        int quantity, delta, limit, expected;
    };
    const Case cases[] = {
        {5, -1, 10, 6}, {5, 1, 10, 4}, {1, 1, 10, 1}, {0, 1, 10, 1}, {10, -1, 10, 10},
        {3, -1, 0, 0},  {3, 1, 0, 0},  {-7, -1, 10, 1}, {50, 1, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quantity << " delta " << c.delta << " limit " << c.limit);
        EXPECT_EQ(c.expected, SteppedQuantity(c.quantity, c.delta, c.limit));
    }
}

TEST(OrderFormRules, PricesReadFromRowsAndBookTexts)
{
    EXPECT_DOUBLE_EQ(12.34, PriceOfListItem(L"最新价: 12.34"));
    EXPECT_DOUBLE_EQ(12.39, PriceOfListItem(L"卖五价: 12.39: extra"));
    EXPECT_DOUBLE_EQ(0, PriceOfListItem(L"最新价: "));
    EXPECT_DOUBLE_EQ(0, PriceOfListItem(L"12.34"));

    EXPECT_EQ(12.34, PriceOfBookText(L"最新 12.34"));
    EXPECT_EQ(13.57, PriceOfBookText(L"涨停 13.57"));
    EXPECT_EQ(12.35, PriceOfBookText(L"12.35"));
    EXPECT_EQ(std::nullopt, PriceOfBookText(L"-"));
    EXPECT_EQ(std::nullopt, PriceOfBookText(L"最新 "));
    EXPECT_EQ(std::nullopt, PriceOfBookText(L"涨幅 --"));
}

}  // namespace
}  // namespace Views::Trade
