#include "trade/QuickOrderRules.h"

#include <gtest/gtest.h>

namespace Views::Trade {
namespace {

Core::OrderBook Book(double firstAsk, double firstBid)
{
    Core::OrderBook book;
    for (int level = 0; level < 5; ++level) {
        book.price[level] = firstAsk == 0 ? 0 : firstAsk + 0.01 * level;
        book.price[5 + level] = firstBid == 0 ? 0 : firstBid - 0.01 * level;
    }
    return book;
}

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

TEST(QuickOrderRules, ArrowsMoveOneCentWithinTheLimits)
{
    struct Case {
        const char* name;
        double price;
        int delta;
        double limitUp, limitDown, expected;
    };
    const Case cases[] = {
        {"up", 12.34, 1, 13.57, 11.11, 12.35},
        {"down", 12.34, -1, 13.57, 11.11, 12.33},
        {"zero counts as down", 12.34, 0, 13.57, 11.11, 12.33},
        {"stops at limit-up", 13.57, 1, 13.57, 11.11, 13.57},
        {"stops at limit-down", 11.11, -1, 13.57, 11.11, 11.11},
        {"above limit-up: back to it", 14.00, 1, 13.57, 11.11, 13.57},
        {"below limit-down: back to it", 10.00, -1, 13.57, 11.11, 11.11},
        {"no limits yet: 0", 12.34, 1, 0, 0, 0},
        {"no limits yet, down: 0", 12.34, -1, 0, 0, 0},
        {"whole cents", 0.1 + 0.2, 1, 13.57, 0, 0.31},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.expected, QuickSteppedPrice(c.price, c.delta, c.limitUp, c.limitDown)) << c.name;
}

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
