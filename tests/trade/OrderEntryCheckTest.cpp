/*
 * Runs the order entry check over a table of changes to a form and market that pass, then checks
 * the money arithmetic around an order. Every row starts from a fresh GoodForm and OpenMarket, has
 * its change applied, and goes through the Ordinary, Listing and Quick variants, whose verdicts
 * are turned into text for comparison. Rows that break several rules at once pin down which
 * refusal comes first. Listing leaves out the tests against the current commodity and its detail,
 * and Quick leaves out the test for a listed code.
 */
#include "trade/OrderEntryCheck.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "core/CivilCalendar.h"
#include "core/TradingCalendar.h"

namespace Views::Trade {
namespace {

// A Wednesday, packed as year, month and day digits; closedDates takes the same form.
constexpr int64_t kTradingDay = 20240605;

int64_t At(int64_t date, int hour, int minute, int second)
{
    // The packed date comes apart by division: 20240605 / 10000 is 2024, 202406 % 100 is 6 and
    // 20240605 % 100 is 5. No time zone offset is added, so the result counts clock time as given.
    const int64_t day = Core::DayNumberOf(date / 10000, static_cast<int>(date / 100 % 100), static_cast<int>(date % 100));
    return day * Core::kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

// A listed, current commodity with its rules arrived, at 10:00 of a
// trading day: tick 0.50, orders of 1 to 1000, previous close 10.00.
OrderMarketFacts OpenMarket()
{
    OrderMarketFacts market;
    market.serverSeconds = At(kTradingDay, 10, 0, 0);
    market.sessions = Core::DefaultTradingSessions();
    market.codeListed = true;
    market.currentCode = L"100001";
    market.detailArrived = true;
    market.detail.prevClose = 10.00;
    market.detail.baseValue = 0.50;
    // count1 is the largest order and count2 the smallest. The detail's own limit prices stay
    // unset, because the limit rows pass or fail by the copies in the form.
    market.detail.count1 = 1000;
    market.detail.count2 = 1;
    return market;
}

// Price 10.50 is one tick of 0.50 above the previous close, and quantity 10 lies within both the
// form's limit of 100 and the market's 1 to 1000, so the unchanged form passes all three variants.
OrderEntryForm GoodForm()
{
    OrderEntryForm form;
    form.code = L"100001";
    form.shownCode = L"100001";
    form.price = 10.50;
    form.quantity = 10;
    form.quantityLimit = 100;
    form.limitUp = 11.00;
    form.limitDown = 9.00;
    return form;
}

struct CheckCase {
    const char* name;
    // A plain function pointer, which the table's lambdas convert to because they capture nothing.
    // It edits both arguments in place.
    void (*change)(OrderEntryForm&, OrderMarketFacts&);
    const wchar_t* ordinary;  // "" passes, nullptr: unread (nothing shown)
    const wchar_t* listing;
    const wchar_t* quick;
};

// Price limits come before the zero price test: 10.50 against limits of 0 is reported as above
// limit up, and price 0 gets past them to the invalid price message. A largest or smallest order
// of 0 and a tick of 0 each switch their own test off, while a purchasable quantity of 0 refuses
// even an order of 1.
const CheckCase kCases[] = {
    {"everything in order", [](OrderEntryForm&, OrderMarketFacts&) {}, L"", L"", L""},
    {"session start", [](OrderEntryForm&, OrderMarketFacts& m) { m.serverSeconds = At(kTradingDay, 9, 30, 0); },
     L"", L"", L""},
    {"session end", [](OrderEntryForm&, OrderMarketFacts& m) { m.serverSeconds = At(kTradingDay, 11, 30, 0); },
     L"", L"", L""},
    {"a second after the session",
     [](OrderEntryForm& f, OrderMarketFacts& m) {
         // 11:30:00 still passes and 11:30:01 does not, so the session end is inclusive.
         m.serverSeconds = At(kTradingDay, 11, 30, 1);
         f.price = 99;  // the time is the first and only refusal
     },
     L"非交易时间不能交易", L"非交易时间不能交易", L"非交易时间不能交易"},
    {"closed date", [](OrderEntryForm&, OrderMarketFacts& m) { m.closedDates.insert(kTradingDay); },
     L"非交易时间不能交易", L"非交易时间不能交易", L"非交易时间不能交易"},
    {"limit up within tolerance", [](OrderEntryForm& f, OrderMarketFacts&) { f.price = 11.000009; f.limitUp = 11; },
     L"", L"", L""},
    {"above limit up", [](OrderEntryForm& f, OrderMarketFacts&) { f.price = 11.00002; },
     L"委托价格不能高于涨停价", L"委托价格不能高于涨停价", L"委托价格不能高于涨停价"},
    {"at limit down", [](OrderEntryForm& f, OrderMarketFacts&) { f.price = 9.00; }, L"", L"", L""},
    {"below limit down", [](OrderEntryForm& f, OrderMarketFacts&) { f.price = 8.99998; },
     L"委托价格不能低于跌停价", L"委托价格不能低于跌停价", L"委托价格不能低于跌停价"},
    {"a code in the box the form shows no data of",
     [](OrderEntryForm& f, OrderMarketFacts& m) {
         // Box and market agree on 100002, so the mismatch with the form's shownCode of 100001
         // alone causes the refusal, in Listing too.
         f.code = L"100002";
         m.currentCode = L"100002";
     },
     L"数据错误，请重试", L"数据错误，请重试", L"数据错误，请重试"},
    {"a code in the box before the form's first data",
     [](OrderEntryForm& f, OrderMarketFacts&) { f.shownCode.clear(); },
     L"数据错误，请重试", L"数据错误，请重试", L"数据错误，请重试"},
    {"an unlisted code in the box",
     [](OrderEntryForm& f, OrderMarketFacts& m) {
         // 999999 also differs from the shown and current codes. Ordinary and Listing report the
         // missing listing first; Quick has no such test and falls to the mismatch.
         f.code = L"999999";
         m.codeListed = false;
     },
     L"藏品不存在", L"藏品不存在", L"数据错误，请重试"},
    {"limits not copied yet",
     [](OrderEntryForm& f, OrderMarketFacts&) { f.limitUp = f.limitDown = 0; },
     L"委托价格不能高于涨停价", L"委托价格不能高于涨停价", L"委托价格不能高于涨停价"},
    {"price 0 with limits 0",
     [](OrderEntryForm& f, OrderMarketFacts&) { f.limitUp = f.limitDown = f.price = 0; },
     L"委托价格无效", L"委托价格无效", L"委托价格无效"},
    {"price 0 inside the limits",
     [](OrderEntryForm& f, OrderMarketFacts&) { f.limitDown = f.price = 0; },
     L"委托价格无效", L"委托价格无效", L"委托价格无效"},
    {"quantity 0", [](OrderEntryForm& f, OrderMarketFacts&) { f.quantity = 0; },
     L"委托交易量无效", L"委托交易量无效", L"委托交易量无效"},
    {"quantity over the limit before the commodity tests",
     [](OrderEntryForm& f, OrderMarketFacts& m) {
         // One over the form's limit of 100, yet well under the largest order of 1000.
         f.quantity = 101;
         m.codeListed = false;
         m.currentCode = L"other";
     },
     L"委托交易量无效", L"委托交易量无效", L"委托交易量无效"},
    {"purchasable 0", [](OrderEntryForm& f, OrderMarketFacts&) { f.quantityLimit = 0; f.quantity = 1; },
     L"委托交易量无效", L"委托交易量无效", L"委托交易量无效"},
    {"code not listed", [](OrderEntryForm&, OrderMarketFacts& m) { m.codeListed = false; },
     L"藏品不存在", L"藏品不存在", L""},
    {"code not listed nor current",
     [](OrderEntryForm&, OrderMarketFacts& m) {
         m.codeListed = false;
         m.currentCode = L"100002";
     },
     L"藏品不存在", L"藏品不存在", L"数据错误，请重试"},
    {"another current commodity", [](OrderEntryForm&, OrderMarketFacts& m) { m.currentCode = L"100002"; },
     L"数据错误，请重试", L"", L"数据错误，请重试"},
    {"detail not arrived",
     [](OrderEntryForm&, OrderMarketFacts& m) {
         // Ordinary and Quick need the detail and stop with the data message, not one about order
         // size or tick. Listing passes without it.
         m.detailArrived = false;
         m.detail = {};
     },
     L"数据错误，请重试", L"", L"数据错误，请重试"},
    {"over the largest order", [](OrderEntryForm& f, OrderMarketFacts& m) { m.detail.count1 = 9; f.quantity = 10; },
     L"委托交易量不能超过9", L"", L"委托交易量不能超过9"},
    {"largest order 0", [](OrderEntryForm& f, OrderMarketFacts& m) { m.detail.count1 = 0; f.quantity = 100; },
     L"", L"", L""},
    {"under the smallest order", [](OrderEntryForm&, OrderMarketFacts& m) { m.detail.count2 = 11; },
     L"委托交易量不能低于11", L"", L"委托交易量不能低于11"},
    {"smallest order 0", [](OrderEntryForm& f, OrderMarketFacts& m) { m.detail.count2 = 0; f.quantity = 1; },
     L"", L"", L""},
    {"off a tick of 0.50", [](OrderEntryForm& f, OrderMarketFacts&) { f.price = 10.30; },
     L"委托价格必须为最小变动范围0.50的整数倍", L"", L"委托价格必须为最小变动范围0.50的整数倍"},
    {"on a tick of 0.50 above", [](OrderEntryForm& f, OrderMarketFacts& m) { f.price = 12.50; f.limitUp = m.detail.limitUp = 13; },
     L"", L"", L""},
    {"on a tick of 0.50 below", [](OrderEntryForm& f, OrderMarketFacts&) { f.price = 7.50; f.limitDown = 7; },
     L"", L"", L""},
    {"on a tick of 0.10 above",
     [](OrderEntryForm& f, OrderMarketFacts& m) {
         // In binary 10.20 - 10.00 falls just short of two ticks of 0.10, so a test without
         // tolerance would refuse this price.
         m.detail.baseValue = 0.10;
         f.price = 10.20;
     },
     L"", L"", L""},
    {"on a tick of 0.10 below",
     [](OrderEntryForm& f, OrderMarketFacts& m) {
         m.detail.baseValue = 0.10;
         f.price = 9.90;
     },
     L"", L"", L""},
    {"off a tick of 0.05",
     [](OrderEntryForm& f, OrderMarketFacts& m) {
         // 0.07 above the previous close is 1.4 ticks of 0.05, so the price is inside the limits
         // but off the grid.
         m.detail.baseValue = 0.05;
         f.price = 10.07;
     },
     L"委托价格必须为最小变动范围0.05的整数倍", L"", L"委托价格必须为最小变动范围0.05的整数倍"},
    {"the previous close itself",
     [](OrderEntryForm& f, OrderMarketFacts& m) {
         m.detail.baseValue = 0.05;
         f.price = 10.00;
     },
     L"", L"", L""},
    {"tick 0", [](OrderEntryForm& f, OrderMarketFacts& m) { m.detail.baseValue = 0; f.price = 10.07; }, L"", L"", L""},
    {"field that did not read", [](OrderEntryForm& f, OrderMarketFacts&) { f.read = false; }, nullptr, nullptr, nullptr},
    {"unread before the closed time",
     [](OrderEntryForm& f, OrderMarketFacts& m) {
         // The closed date alone would refuse with a text; the unread field wins and nothing is
         // shown.
         f.read = false;
         m.closedDates.insert(kTradingDay);
     },
     nullptr, nullptr, nullptr},
};

std::wstring Describe(const OrderEntryVerdict& verdict)
{
    switch (verdict.outcome) {
    case OrderEntryVerdict::Outcome::Passed:
        return L"";
    case OrderEntryVerdict::Outcome::Unread:
        return L"<unread>";
    case OrderEntryVerdict::Outcome::Refused:
        // A refusal with no text gets its own marker, otherwise it would read the same as a pass.
        return verdict.message.empty() ? L"<refused without text>" : verdict.message;
    }
    return L"?";
}

std::wstring Expected(const wchar_t* text)
{
    // Building a std::wstring from a null pointer is undefined, so nullptr is mapped before any
    // conversion.
    return text == nullptr ? L"<unread>" : text;
}

TEST(OrderEntryCheck, FirstRefusalPerVariant)
{
    for (const CheckCase& c : kCases) {
        SCOPED_TRACE(c.name);
        OrderEntryForm form = GoodForm();
        OrderMarketFacts market = OpenMarket();
        c.change(form, market);
        EXPECT_EQ(Expected(c.ordinary), Describe(ValidateOrderEntry(OrderEntryVariant::Ordinary, form, market)));
        EXPECT_EQ(Expected(c.listing), Describe(ValidateOrderEntry(OrderEntryVariant::Listing, form, market)));
        EXPECT_EQ(Expected(c.quick), Describe(ValidateOrderEntry(OrderEntryVariant::Quick, form, market)));
    }
}

TEST(OrderEntryCheck, PurchasableQuantity)
{
    struct Case {
        double funds, price, feeRate;
        int expected;
    };
    // The result is funds divided by the price with its fee, rounded down: 1000 / (9.99 * 1.003)
    // is 99.8, giving 99. Funds or a price at or below 0 give 0, and a quotient beyond int stops
    // at INT_MAX. The cent rows also bound the tolerance: 32999999.99 / 1.10 is about 29999999.991
    // and must still round down to 29999999.
    const Case cases[] = {
        {1000.00, 9.99, 0.003, 99},
        {1000.00, 10.00, 0, 100},
        {1000.00, 0, 0.003, 0},
        {0, 9.99, 0.003, 0},
        {-50, 9.99, 0, 0},
        {5.00, 9.99, 0, 0},
        {1e9, 1e-9, 0, INT_MAX},
        {1000.00, -1, 0, 0},
        // Exact at the cent: the division lands a hair below the whole number.
        {110.00, 1.10, 0, 100},
        {109.99, 1.10, 0, 99},
        {33000000.00, 1.10, 0, 30000000},
        {32999999.99, 1.10, 0, 29999999},
        {0.98, 0.98, 0, 1},
        {0.97, 0.98, 0, 0},
        {1003.00, 10.00, 0.003, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.funds << " at " << c.price << " fee " << c.feeRate);
        EXPECT_EQ(c.expected, PurchasableQuantity(c.funds, c.price, c.feeRate));
    }
}

TEST(OrderEntryCheck, FundsAfterAnOrderStayInWholeCents)
{
    struct Case {
        double funds;
        int quantity;
        double price;
        double expected;
    };
    // No fee enters here: 1000.10 less 3 at 0.10 leaves 999.80.
    const Case cases[] = {
        {1000.00, 10, 12.50, 875.00},
        {1000.00, 1, 0.30, 999.70},
        {1000.10, 3, 0.10, 999.80},
        {33000000.00, 30000000, 1.10, 0},
        {0.98, 1, 0.98, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.funds << " less " << c.quantity << " at " << c.price);
        const double left = FundsAfterOrder(c.funds, c.quantity, c.price);
        // Both comparisons are exact. The second asks that the result be the double nearest to a
        // whole number of cents, so no binary remainder is carried into a later calculation.
        EXPECT_EQ(c.expected, left);
        EXPECT_EQ(std::round(left * 100) / 100, left);
    }
}

}  // namespace
}  // namespace Views::Trade
