/*
 * Checks the pure pricing and holding rules behind the quick order dialogs, with no window, model
 * or connection involved. Two small builders make an order book and a quote detail from a few
 * prices, and table-driven cases feed them to the rules for the price list, the default price, the
 * arrow steps and the sellable quantity. The arrow cases also pass their results to the order
 * check's own grid test, so that the stepping and the check cannot drift apart unnoticed.
 */
#include "trade/QuickOrderRules.h"

#include "trade/OrderEntryCheck.h"

#include <gtest/gtest.h>

namespace Views::Trade {
namespace {

// Builds five ask levels in slots 0 to 4, rising a cent each, and five bid levels in slots 5 to 9,
// falling a cent each. Book(12.35, 12.33) gives asks 12.35 to 12.39 and bids 12.33 to 12.29. A
// first price of 0 leaves that whole side at 0, which stands for an empty side.
Core::OrderBook Book(double firstAsk, double firstBid)
{
    Core::OrderBook book;
    for (int level = 0; level < 5; ++level) {
        book.price[level] = firstAsk == 0 ? 0 : firstAsk + 0.01 * level;
        book.price[5 + level] = firstBid == 0 ? 0 : firstBid - 0.01 * level;
    }
    return book;
}

// Only the last price and the previous close vary; the limits stay at 11.11 and 13.57. A price of
// 0 therefore falls below limit-down and can never be a default price within the limits.
Core::CommodityDetail Detail(double last, double prevClose)
{
    Core::CommodityDetail detail;
    detail.last = last;
    detail.prevClose = prevClose;
    detail.limitUp = 13.57;
    detail.limitDown = 11.11;
    detail.open = 12.20;
    detail.high = 12.50;
    detail.low = 12.10;
    return detail;
}

TEST(QuickOrderRules, PriceListStartsWithTheLastPriceThenTheBook)
{
    // The asks run from the fifth level down to the first and the bids from the first to the
    // fifth, so prices fall steadily through the ten book rows. The expected texts also fix the
    // labels and the two decimals.
    const std::vector<std::wstring> expected = {
        L"最新价: 12.34", L"卖五价: 12.39", L"卖四价: 12.38", L"卖三价: 12.37", L"卖二价: 12.36",
        L"卖一价: 12.35", L"买一价: 12.33", L"买二价: 12.32", L"买三价: 12.31", L"买四价: 12.30",
        L"买五价: 12.29", L"涨停价: 13.57", L"跌停价: 11.11", L"今开价: 12.20", L"昨收价: 12.00",
        L"最高价: 12.50", L"最低价: 12.10"};
    EXPECT_EQ(expected, QuickPriceListItems(Book(12.35, 12.33), Detail(12.34, 12.00)));
}

TEST(QuickOrderRules, DefaultPriceIsTheFirstCandidateWithinTheLimits)
{
    struct Case {
        const char* name;
        OrderSide side;
        double firstAsk, firstBid, last, prevClose, current, expected;
    };
    // The candidates are tried in order: the side's own first book price, the last price, then the
    // previous close. For the sell with a bid of 13.60, that bid is over 13.57, so the last price
    // 12.34 is taken.
    const Case cases[] = {
        {"buy: the first ask", OrderSide::Buy, 12.35, 12.33, 12.34, 12.00, 0, 12.35},
        {"sell: the first bid", OrderSide::Sell, 12.35, 12.33, 12.34, 12.00, 0, 12.33},
        {"buy: no asks, the last price", OrderSide::Buy, 0, 12.33, 12.34, 12.00, 0, 12.34},
        {"sell: bid above the limit", OrderSide::Sell, 12.35, 13.60, 12.34, 12.00, 0, 12.34},
        {"no book, no trade: the previous close", OrderSide::Buy, 0, 0, 0, 12.00, 0, 12.00},
        {"limit-up itself is within", OrderSide::Buy, 13.57, 0, 0, 0, 0, 13.57},
        {"nothing within: the price stays", OrderSide::Sell, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.expected, QuickDefaultPrice(c.side, Book(c.firstAsk, c.firstBid),
                                                       Detail(c.last, c.prevClose), c.current))
            << c.name;
    }
}

// The arrows walk the grid the order check tests: one cent without a tick,
// one tick with one; what they give, "下单" takes.
TEST(QuickOrderRules, ArrowsWalkTheTickGrid)
{
    constexpr int kUp = 1;  // the up arrow's delta
    constexpr int kDown = -1;
    struct Case {
        const char* name;
        double price;
        int delta;
        double prevClose, tick, limitUp, limitDown, expected;
    };
    // The grid starts at the previous close, not at zero: 10.50 with a tick of 1.00 gives 9.50,
    // 10.50 and 11.50. A price between grid points moves to the next one in the arrow's direction,
    // so 10.01 with a tick of 0.50 goes up to 10.50 or down to 10.00. A limit off the grid is
    // never reached: below 10.80 the highest price is 10.50.
    const Case cases[] = {
        // No tick: a cent a click.
        {"no tick: up", 12.34, kUp, 12.00, 0, 13.57, 11.11, 12.35},
        {"no tick: down", 12.34, kDown, 12.00, 0, 13.57, 11.11, 12.33},
        {"no tick: zero counts as down", 12.34, 0, 12.00, 0, 13.57, 11.11, 12.33},
        {"no tick: stops at limit-up", 13.57, kUp, 12.00, 0, 13.57, 11.11, 13.57},
        {"no tick: stops at limit-down", 11.11, kDown, 12.00, 0, 13.57, 11.11, 11.11},
        {"no tick: above limit-up, down to it", 14.00, kDown, 12.00, 0, 13.57, 11.11, 13.57},
        {"no tick: below limit-down, up to it", 10.00, kUp, 12.00, 0, 13.57, 11.11, 11.11},
        {"no tick: above limit-up, up keeps", 14.00, kUp, 12.00, 0, 13.57, 11.11, 14.00},
        {"no tick: whole cents", 0.1 + 0.2, kUp, 0, 0, 13.57, 0, 0.31},
        {"no limits yet: down gives 0", 12.34, kDown, 0, 0, 0, 0, 0},
        {"no limits yet: up keeps", 12.34, kUp, 0, 0, 0, 0, 12.34},
        // 0.01: a cent, whatever the open.
        {"0.01 up", 10.00, kUp, 10.00, 0.01, 11.00, 9.00, 10.01},
        {"0.01 down", 10.00, kDown, 10.00, 0.01, 11.00, 9.00, 9.99},
        {"0.01 near limit-up", 10.99, kUp, 10.00, 0.01, 11.00, 9.00, 11.00},
        {"0.01 at limit-down", 9.00, kDown, 10.00, 0.01, 11.00, 9.00, 9.00},
        {"0.01 a large price", 250.00, kUp, 250.00, 0.01, 275.00, 225.00, 250.01},
        // 0.50 from a previous close of 10.00.
        {"0.50 up", 10.00, kUp, 10.00, 0.50, 11.00, 9.00, 10.50},
        {"0.50 down", 10.00, kDown, 10.00, 0.50, 11.00, 9.00, 9.50},
        {"0.50 zero counts as down", 10.00, 0, 10.00, 0.50, 11.00, 9.00, 9.50},
        {"0.50 a cent above the grid, up", 10.01, kUp, 10.00, 0.50, 11.00, 9.00, 10.50},
        {"0.50 a cent above the grid, down", 10.01, kDown, 10.00, 0.50, 11.00, 9.00, 10.00},
        {"0.50 a cent below the grid, up", 9.49, kUp, 10.00, 0.50, 11.00, 9.00, 9.50},
        {"0.50 near limit-up", 10.99, kUp, 10.00, 0.50, 11.00, 9.00, 11.00},
        {"0.50 at limit-up", 11.00, kUp, 10.00, 0.50, 11.00, 9.00, 11.00},
        {"0.50 at limit-down", 9.00, kDown, 10.00, 0.50, 11.00, 9.00, 9.00},
        {"0.50 limit-up off the grid", 10.50, kUp, 10.00, 0.50, 10.80, 9.20, 10.50},
        {"0.50 limit-down off the grid", 9.50, kDown, 10.00, 0.50, 10.80, 9.20, 9.50},
        {"0.50 above the limit, down to the grid", 10.90, kDown, 10.00, 0.50, 10.80, 9.20, 10.50},
        // 1.00 on a grid of x.50.
        {"1.00 up", 10.50, kUp, 10.50, 1.00, 11.55, 9.45, 11.50},
        {"1.00 down", 10.50, kDown, 10.50, 1.00, 11.55, 9.45, 9.50},
        {"1.00 off the grid up", 11.00, kUp, 10.50, 1.00, 11.55, 9.45, 11.50},
        {"1.00 off the grid down", 11.00, kDown, 10.50, 1.00, 11.55, 9.45, 10.50},
        {"1.00 at the highest grid price", 11.50, kUp, 10.50, 1.00, 11.55, 9.45, 11.50},
        {"1.00 at the lowest grid price", 9.50, kDown, 10.50, 1.00, 11.55, 9.45, 9.50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core::CommodityDetail detail;
        detail.prevClose = c.prevClose;
        // The tick is carried in baseValue, and 0 there means the good has none.
        detail.baseValue = c.tick;
        // The open sets the order panels' step, not the quick dialogs'.
        detail.open = c.prevClose * 3;
        const double stepped = QuickSteppedPrice(c.price, c.delta, detail, c.limitUp, c.limitDown);
        // Decimal prices are not exact in binary, so the comparison allows a tiny difference, far
        // smaller than a cent.
        EXPECT_NEAR(c.expected, stepped, 1e-9);
        // A price left unchanged came from the caller, not from a step, so only a moved price has
        // to pass the order check's grid test.
        if (stepped != c.price) {
            EXPECT_TRUE(IsOnTickGrid(stepped, c.prevClose, c.tick)) << stepped;
        }
    }
}

// Entries with the same code are not added up: 7 and then 2 for 200003 give 2. No match gives an
// empty result, which stays distinct from a holding with 0 available.
TEST(QuickOrderRules, SellableQuantityIsTheLastExactMatch)
{
    using Holdings = std::vector<Networking::StockCollectionItem>;
    auto holding = [](const wchar_t* code, int available) {
        Networking::StockCollectionItem item;
        item.collectionCode = code;
        item.availableNumber = available;
        return item;
    };
    struct Case {
        const char* name;
        Holdings holdings;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"one match", {holding(L"100001", 3), holding(L"200003", 7)}, 7},
        {"the last match counts", {holding(L"200003", 7), holding(L"100001", 3), holding(L"200003", 2)}, 2},
        {"longer and shorter codes do not match", {holding(L"2000031", 9), holding(L"20000", 4)}, std::nullopt},
        {"no holdings", {}, std::nullopt},
        {"a match with nothing available", {holding(L"200003", 0)}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, SellableQuantityOf(c.holdings, L"200003")) << c.name;
}

}  // namespace
}  // namespace Views::Trade
