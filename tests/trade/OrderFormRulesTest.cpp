/*
 * Checks the rules behind an order form: the rows of the price list, the price filled in by
 * default, the steps of the price and quantity arrows, and reading a price back from displayed
 * text. Book and Detail supply the market for the price list, and Detail also the limits for the
 * default price. The price arrow test passes its results on to IsOnTickGrid from the entry check,
 * which ties both sets of rules to one grid around the previous close.
 */
#include "trade/OrderFormRules.h"

#include "trade/OrderEntryCheck.h"

#include <gtest/gtest.h>

namespace Views::Trade {
namespace {

// Asks rise from 12.35 to 12.39 in slots 0 to 4 and bids fall from 12.33 to 12.29 in slots 5 to 9,
// so slots 0 and 5 are the best of each side.
Core::OrderBook Book()
{
    Core::OrderBook book;
    for (int level = 0; level < 5; ++level) {
        book.price[level] = 12.35 + 0.01 * level;     // asks
        book.price[5 + level] = 12.33 - 0.01 * level; // bids
    }
    return book;
}

// last and prevClose are both 12.34, so in the price list only their labels tell them apart.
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
    // Asks are listed from slot 4 back to slot 0 and bids from slot 5 onwards, so the ten book
    // prices fall steadily from 12.39 to 12.29.
    const std::vector<std::wstring> expectedBuy = {
        L"卖五价: 12.39", L"卖四价: 12.38", L"卖三价: 12.37", L"卖二价: 12.36", L"卖一价: 12.35",
        L"买一价: 12.33", L"买二价: 12.32", L"买三价: 12.31", L"买四价: 12.30", L"买五价: 12.29",
        L"最新价: 12.34", L"涨停价: 13.57", L"跌停价: 11.11", L"今开价: 12.20", L"昨收价: 12.34",
        L"最高价: 12.50", L"最低价: 12.10"};
    EXPECT_EQ(expectedBuy, buy);

    const std::vector<std::wstring> sell = PriceListItems(OrderSide::Sell, Book(), Detail());
    // Stops the test on a wrong size, because the lines below index up to 16. For a sale the last
    // price moves from row 10 to the top, which pushes the ten book rows down by one and leaves
    // the rows from 11 on in place.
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
    // Candidates are tried in the order best, last, previous close, and the first within 11.11 to
    // 13.57 wins; a missing price of 0 fails the lower limit. The tolerance accepts 13.570009 and
    // returns it unchanged, not cut to 13.57.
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

TEST(OrderFormRules, PriceArrowsWalkTheTickGrid)
{
    constexpr int kUp = -1;  // the up arrow's delta
    constexpr int kDown = 1;
    struct Case {
        const char* name;
        double price;
        int delta;
        double prevClose, open, tick, up, down, expected;
    };
    // The expected steps fit a thousandth of the open in whole cents, or one cent when the open is
    // 0: 250.00 gives 0.25 and 12.20 gives 0.01. A coarser tick rounds the step up to whole ticks,
    // so 0.25 on a tick of 0.10 becomes 0.30. The grid is counted from the previous close, and a
    // price off it goes to the next grid price in the arrow's direction: 10.07 to 10.10 or 10.05.
    // A limit off the grid stops the walk at the last grid price inside it, 10.50 under 10.80.
    const Case cases[] = {
        // Whole cents, with and without a tick of 0.01.
        {"0.01 up", 12.34, kUp, 12.34, 12.20, 0.01, 13.57, 11.11, 12.35},
        {"0.01 down", 12.34, kDown, 12.34, 12.20, 0.01, 13.57, 11.11, 12.33},
        {"0.01 delta 0 keeps", 12.34, 0, 12.34, 12.20, 0.01, 13.57, 11.11, 12.34},
        {"0.01 near limit up", 13.56, kUp, 12.34, 12.20, 0.01, 13.57, 11.11, 13.57},
        {"0.01 at limit up", 13.57, kUp, 12.34, 12.20, 0.01, 13.57, 11.11, 13.57},
        {"0.01 near limit down", 11.12, kDown, 12.34, 12.20, 0.01, 13.57, 11.11, 11.11},
        {"0.01 at limit down", 11.11, kDown, 12.34, 12.20, 0.01, 13.57, 11.11, 11.11},
        {"0.01 step of a large open", 250.00, kUp, 250.00, 250.00, 0.01, 300, 200, 250.25},
        {"0.01 large step stops at the limit", 299.90, kUp, 250.00, 250.00, 0.01, 300, 200, 300.00},
        {"no tick: cents", 12.34, kUp, 12.34, 12.20, 0, 13.57, 11.11, 12.35},
        {"no tick, open 0", 0.98, kDown, 1.00, 0, 0, 1.10, 0.90, 0.97},
        // 0.05
        {"0.05 up", 10.00, kUp, 10.00, 10.00, 0.05, 11.00, 9.00, 10.05},
        {"0.05 down", 10.00, kDown, 10.00, 10.00, 0.05, 11.00, 9.00, 9.95},
        {"0.05 off the grid up", 10.07, kUp, 10.00, 10.00, 0.05, 11.00, 9.00, 10.10},
        {"0.05 off the grid down", 10.07, kDown, 10.00, 10.00, 0.05, 11.00, 9.00, 10.05},
        {"0.05 near limit up", 10.97, kUp, 10.00, 10.00, 0.05, 11.00, 9.00, 11.00},
        {"0.05 at limit down", 9.00, kDown, 10.00, 10.00, 0.05, 11.00, 9.00, 9.00},
        {"0.05 step 0.20 is four ticks", 200.00, kUp, 200.00, 200.00, 0.05, 220, 180, 200.20},
        {"0.10 step 0.25 rounds up to three ticks", 250.00, kDown, 250.00, 250.00, 0.10, 300, 200, 249.70},
        // 0.50, open 10.00
        {"0.50 up", 10.00, kUp, 10.00, 10.00, 0.50, 11.00, 9.00, 10.50},
        {"0.50 down", 10.00, kDown, 10.00, 10.00, 0.50, 11.00, 9.00, 9.50},
        {"0.50 down again", 9.50, kDown, 10.00, 10.00, 0.50, 11.00, 9.00, 9.00},
        {"0.50 at limit down", 9.00, kDown, 10.00, 10.00, 0.50, 11.00, 9.00, 9.00},
        {"0.50 at limit up", 11.00, kUp, 10.00, 10.00, 0.50, 11.00, 9.00, 11.00},
        {"0.50 near limit up", 10.50, kUp, 10.00, 10.00, 0.50, 11.00, 9.00, 11.00},
        {"0.50 a cent above the grid, up", 10.01, kUp, 10.00, 10.00, 0.50, 11.00, 9.00, 10.50},
        {"0.50 a cent below the grid, up", 9.49, kUp, 10.00, 10.00, 0.50, 11.00, 9.00, 9.50},
        {"0.50 a cent below the grid, down", 9.49, kDown, 10.00, 10.00, 0.50, 11.00, 9.00, 9.00},
        {"0.50 open 0", 10.00, kUp, 10.00, 0, 0.50, 11.00, 9.00, 10.50},
        {"0.50 limit up off the grid", 10.50, kUp, 10.00, 10.00, 0.50, 10.80, 9.20, 10.50},
        {"0.50 limit down off the grid", 9.50, kDown, 10.00, 10.00, 0.50, 10.80, 9.20, 9.50},
        {"0.50 above the last grid price: up keeps", 10.60, kUp, 10.00, 10.00, 0.50, 10.80, 9.20, 10.60},
        {"0.50 above the limit: down to the grid", 10.90, kDown, 10.00, 10.00, 0.50, 10.80, 9.20, 10.50},
        // 1.00, on a grid of x.50
        {"1.00 up", 10.50, kUp, 10.50, 10.50, 1.00, 11.55, 9.45, 11.50},
        {"1.00 down", 10.50, kDown, 10.50, 10.50, 1.00, 11.55, 9.45, 9.50},
        {"1.00 at the highest grid price", 11.50, kUp, 10.50, 10.50, 1.00, 11.55, 9.45, 11.50},
        {"1.00 at the lowest grid price", 9.50, kDown, 10.50, 10.50, 1.00, 11.55, 9.45, 9.50},
        {"1.00 off the grid down", 11.00, kDown, 10.50, 0, 1.00, 11.55, 9.45, 10.50},
        {"1.00 off the grid up", 11.00, kUp, 10.50, 0, 1.00, 11.55, 9.45, 11.50},
        // No data yet: the limits are 0.
        {"limits 0: down gives 0", 12.34, kDown, 0, 0, 0, 0, 0, 0},
        {"limits 0: up never lowers", 12.34, kUp, 0, 0, 0, 0, 0, 12.34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core::CommodityDetail detail;
        detail.prevClose = c.prevClose;
        detail.open = c.open;
        detail.baseValue = c.tick;
        // The limits are passed as arguments; the detail's own stay unset here.
        const double stepped = PanelSteppedPrice(c.price, c.delta, detail, c.up, c.down);
        EXPECT_NEAR(c.expected, stepped, 1e-9);
        // This must hold with unset limits too, where cutting 12.34 to an upper limit of 0 would
        // make the up arrow lower the price.
        if (c.delta < 0) {
            EXPECT_GE(stepped, c.price - 1e-9) << "the up arrow lowered the price";
        }
        if (c.delta > 0) {
            EXPECT_LE(stepped, c.price + 1e-9) << "the down arrow raised the price";
        }
        // What the arrows give, "下单" takes.
        if (stepped != c.price) {
            // A price the arrow leaves alone may be off the grid, such as 10.60 with a tick of
            // 0.50 around 10.00, so only a changed price is tested.
            EXPECT_TRUE(IsOnTickGrid(stepped, c.prevClose, c.tick)) << stepped;
        }
    }
}

TEST(OrderFormRules, QuantityArrows)
{
    struct Case {
        int quantity, delta, limit, expected;
    };
    // The result is quantity - delta held between 1 and the limit: -7 with delta -1 gives -6 and
    // is raised to 1, while 50 with delta 1 gives 49 and is cut to 10. A limit of 0 gives 0
    // whichever arrow is used.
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
    // A row's price follows the first colon and ends before a second one. An empty price gives 0,
    // and so does a bare number without a label.
    EXPECT_DOUBLE_EQ(12.34, PriceOfListItem(L"最新价: 12.34"));
    EXPECT_DOUBLE_EQ(12.39, PriceOfListItem(L"卖五价: 12.39: extra"));
    EXPECT_DOUBLE_EQ(0, PriceOfListItem(L"最新价: "));
    EXPECT_DOUBLE_EQ(0, PriceOfListItem(L"12.34"));

    // Here the number follows a space or stands alone, as in the texts of OrderBookView. A dash or
    // a label without a number gives nullopt, so a missing price cannot be taken for a price of 0.
    EXPECT_EQ(12.34, PriceOfBookText(L"最新 12.34"));
    EXPECT_EQ(13.57, PriceOfBookText(L"涨停 13.57"));
    EXPECT_EQ(12.35, PriceOfBookText(L"12.35"));
    EXPECT_EQ(std::nullopt, PriceOfBookText(L"-"));
    EXPECT_EQ(std::nullopt, PriceOfBookText(L"最新 "));
    EXPECT_EQ(std::nullopt, PriceOfBookText(L"涨幅 --"));
}

}  // namespace
}  // namespace Views::Trade
