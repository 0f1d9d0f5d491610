// The listing board's rules: order types, the anonymity flag, the figures of
// a take-order confirmation and the take-order list's page offsets.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "trade/ListingRules.h"

namespace Views::Trade {
namespace {

// Every order gets the same number, so two orders in a case differ only in price and quantity, the
// figures the totals are worked out from.
Core::ListedOrder Order(double price, uint32_t quantity)
{
    Core::ListedOrder order;
    order.text1 = L"GP1";
    order.price = price;
    order.quantity = quantity;
    return order;
}

TEST(ListingRules, OrderTypesAndAnonymity)
{
    // Listing uses 1 and 2 and taking uses 3 and 4 below, so the four actions never share a type
    // number.
    EXPECT_EQ(1, ListingOrderType(OrderSide::Buy));
    EXPECT_EQ(2, ListingOrderType(OrderSide::Sell));
    struct Case {
        int anonymous, realNameType;
    };
    // The flag counts as yes or no. The case of 2 shows that a non-zero flag other than 1 still
    // gives 2, not flag + 1 = 3.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 2}}) {
        SCOPED_TRACE(c.anonymous);
        EXPECT_EQ(c.realNameType, RealNameType(c.anonymous));
    }
    // By the flag of the listed order: 1 a listed buy order, 2 a listed sell order.
    EXPECT_EQ(4, TakeOrderType(1));
    // Taking is the opposite side of the order taken: a listed sell (2) is taken by buying, type
    // 3, and a listed buy (1) by selling, type 4. An unknown flag such as 7 gets the caption of
    // flag 1.
    EXPECT_EQ(3, TakeOrderType(2));
    EXPECT_EQ(L"卖出摘牌", TakeOrderCaption(1));
    EXPECT_EQ(L"买入摘牌", TakeOrderCaption(2));
    EXPECT_EQ(L"卖出摘牌", TakeOrderCaption(7));
}

TEST(ListingRules, ConfirmationTotals)
{
    struct Case {
        const char* name;
        std::vector<Core::ListedOrder> orders;
        double meanPrice;
        int quantity;
    };
    // The weighted case is (10.00 * 30 + 20.00 * 10) / 40 = 12.50. A total quantity of 0 gives a
    // mean of 0 instead of a division by zero. In the overflowing cases the mean must be divided
    // by the full sum, not the capped one: two orders of 2147483647 at 2.00 would otherwise come
    // out at 4.00.
    const Case cases[] = {
        {"one order", {Order(12.50, 40)}, 12.50, 40},
        {"several, weighted by quantity", {Order(10.00, 30), Order(20.00, 10)}, 12.50, 40},
        {"total quantity 0", {Order(10.00, 0), Order(20.00, 0)}, 0, 0},
        {"no orders", {}, 0, 0},
        // Quantities come from the quote server as 32-bit unsigned numbers:
        // past the int range the sum stops at the largest int.
        {"one order beyond the int range", {Order(3.00, 3000000000u)}, 3.00, std::numeric_limits<int>::max()},
        {"several adding up beyond it", {Order(2.00, 2147483647u), Order(2.00, 2147483647u)}, 2.00,
         std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TakeOrderTotals totals = TotalsOf(c.orders);
        EXPECT_DOUBLE_EQ(c.meanPrice, totals.meanPrice);
        EXPECT_EQ(c.quantity, totals.quantity);
    }
}

TEST(ListingRules, TakeQuantityClamp)
{
    struct Case {
        int wanted, listed, taken;
    };
    // The result stays between 0 and the listed quantity: 41 of 40 becomes 40, and -2 becomes 0.
    for (const Case& c : {Case{5, 40, 5}, Case{40, 40, 40}, Case{41, 40, 40}, Case{100000000, 3, 3}, Case{0, 3, 0},
                          Case{-2, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << c.wanted << " of " << c.listed);
        EXPECT_EQ(c.taken, ClampTakeQuantity(c.wanted, c.listed));
    }
}

TEST(ListingRules, PageOffsets)
{
    struct Case {
        PageStep step;
        int current, next;
    };
    // Offsets move by the page size of 20. Previous stops at 0, so 10 gives 0 and not -10. Next
    // has no upper limit here, and Last gives 0 just as First does.
    const Case cases[] = {
        {PageStep::First, 60, 0},    {PageStep::Last, 60, 0},      {PageStep::Previous, 60, 40},
        {PageStep::Previous, 20, 0}, {PageStep::Previous, 0, 0},   {PageStep::Previous, 10, 0},
        {PageStep::Next, 0, 20},     {PageStep::Next, 2000, 2020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.step) << " from " << c.current);
        EXPECT_EQ(c.next, PageOffset(c.step, c.current));
    }
}

// A page was asked for 20 orders; a frame holding more fills no more rows.
TEST(ListingRules, APageShowsNoMoreThanItsRowsWhateverTheFrameHeld)
{
    // 20 and 21 lie on either side of the page limit. Each order carries its index as its
    // quantity, so the loop below also notices orders that were swapped or skipped.
    for (size_t received : {size_t{0}, size_t{1}, size_t{20}, size_t{21}, size_t{100000}}) {
        SCOPED_TRACE(testing::Message() << received << " received");
        std::vector<Core::ListedOrder> orders(received);
        for (size_t i = 0; i < received; ++i)
            orders[i].quantity = static_cast<uint32_t>(i);
        const std::vector<Core::ListedOrder> shown = PageShown(orders);
        ASSERT_EQ(std::min<size_t>(received, kTakeOrderPageSize), shown.size());
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(i, shown[i].quantity) << "the first received, in order";
    }
}

TEST(ListingRules, TrimBlanks)
{
    // Spaces and tabs go from both ends only; the blank inside "1 2" stays, and a text of nothing
    // but blanks becomes empty.
    EXPECT_EQ(L"", TrimBlanks(L" \t "));
    EXPECT_EQ(L"--", TrimBlanks(L" -- "));
    EXPECT_EQ(L"1 2", TrimBlanks(L"\t1 2\t"));
}

}  // namespace
}  // namespace Views::Trade
