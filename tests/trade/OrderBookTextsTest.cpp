/*
 * Checks the colour rule for a price against a reference, then the display texts built from an
 * order book and a commodity's detail. Slots 0 to 4 hold asks and 5 to 9 bids, best first. The
 * view is built again after the detail changes, and once from empty input.
 */
#include "trade/OrderBookTexts.h"

#include <gtest/gtest.h>

#include "ui/CColorTable.h"

namespace Views::Trade {
namespace {

constexpr uint32_t kRed = 0x5634FF;
constexpr uint32_t kGreen = 0x149030;
constexpr uint32_t kGrey = 0x999999;

TEST(OrderBookTexts, ColoursAgainstThePreviousClose)
{
    struct Case {
        double value, reference;
        uint32_t expected;
    };
    // A gap of 0.000009 either way still counts as equal and stays grey, while a full cent turns
    // the price red above the reference and green below it.
    const Case cases[] = {
        {12.34, 12.34, kGrey}, {12.340009, 12.34, kGrey}, {12.339991, 12.34, kGrey},
        {12.35, 12.34, kRed},  {12.33, 12.34, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value);
        EXPECT_EQ(c.expected, PriceColourAgainst(c.value, c.reference));
    }
}

TEST(OrderBookTexts, LevelsLastRatioAndLimits)
{
    Core::OrderBook book;
    book.price[0] = 12.35;  // ask 1
    book.volume[0] = 7;
    book.price[5] = 12.34;  // bid 1, equal to the previous close
    book.volume[5] = 3;
    book.price[6] = 12.33;  // bid 2 without volume
    Core::CommodityDetail detail;
    detail.prevClose = 12.34;
    detail.last = 12.40;
    detail.limitUp = 13.57;
    detail.limitDown = 11.11;

    const OrderBookView view = OrderBookView::Of(book, detail);
    EXPECT_EQ(L"12.35", view.prices[0].text);
    EXPECT_EQ(kRed, view.prices[0].colour);
    EXPECT_EQ(L"12.34", view.prices[5].text);
    EXPECT_EQ(kGrey, view.prices[5].colour);
    EXPECT_EQ(kGreen, view.prices[6].colour);
    // Slot 4 was never given a price, so it shows a dash. Slot 6 has a price but no volume, and
    // only its volume does.
    EXPECT_EQ(L"-", view.prices[4].text);
    EXPECT_EQ(L"7", view.volumes[0]);
    EXPECT_EQ(L"-", view.volumes[6]);
    EXPECT_EQ(12.35, view.bestAsk);
    EXPECT_EQ(12.34, view.bestBid);
    EXPECT_EQ(L"最新 12.40", view.last.text);
    EXPECT_EQ(kRed, view.last.colour);
    // (12.40 - 12.34) / 12.34 is 0.486 percent, rounded to two decimals.
    EXPECT_EQ(L"涨幅 0.49%", view.changeRatio.text);
    EXPECT_EQ(L"涨停 13.57", view.limitUp);
    EXPECT_EQ(L"跌停 11.11", view.limitDown);

    // Without a previous close there is nothing to divide by, so dashes replace the ratio.
    detail.prevClose = 0;
    EXPECT_EQ(L"涨幅 --", OrderBookView::Of(book, detail).changeRatio.text);

    const OrderBookView empty = OrderBookView::Of({}, {});
    EXPECT_EQ(0, empty.bestAsk);
    EXPECT_EQ(0, empty.bestBid);
    for (int level = 0; level < 10; ++level) {
        EXPECT_EQ(L"-", empty.prices[level].text);
        EXPECT_EQ(L"-", empty.volumes[level]);
    }
}

}  // namespace
}  // namespace Views::Trade
