// The date-range queries without a window: the default start date, the
// date text and what each data source shows of a record.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "trade/datasource/QueryDates.h"
#include "trade/datasource/QueryRows.h"
#include "trade/panels/DatePickers.h"

namespace Views::Trade::DataSource {
namespace {

// A date and the start date expected for it, seven days earlier.
struct SevenDaysCase {
    CalendarDate today;
    CalendarDate start;
};

TEST(QueryDates, SevenDaysBackByTheMonthArithmetic)
{
    // Up to day 7 the start lies in the month before, at day plus that month's length minus 7. For
    // 2027-1-3 that is 3 + 31 - 7 = 27 December, for 2024-3-1 it is 1 + 29 - 7 = 23 and for
    // 2023-3-1 it is 1 + 28 - 7 = 22. Day 7 gives the last day of that month, and from day 8 on
    // the month stays.
    const std::vector<SevenDaysCase> cases = {
        {{2027, 1, 3}, {2026, 12, 27}},   // into December of the year before
        {{2027, 1, 7}, {2026, 12, 31}},
        {{2024, 3, 1}, {2024, 2, 23}},    // leap year
        {{2023, 3, 1}, {2023, 2, 22}},
        {{2100, 3, 1}, {2100, 2, 22}},    // divisible by 100: not leap
        {{2000, 3, 1}, {2000, 2, 23}},    // divisible by 400: leap
        {{2026, 3, 7}, {2026, 2, 28}},
        {{2026, 5, 8}, {2026, 5, 1}},     // day 8 stays in its month
        {{2026, 12, 31}, {2026, 12, 24}},
        {{2026, 8, 2}, {2026, 7, 26}},
        {{2026, 5, 2}, {2026, 4, 25}},    // April has 30 days
    };
    for (const SevenDaysCase& c : cases) {
        EXPECT_EQ(SevenDaysBefore(c.today), c.start) << c.today.year << "-" << c.today.month << "-" << c.today.day;
    }
}

TEST(QueryDates, TextFromASystemTime)
{
    SYSTEMTIME time{};
    time.wYear = 2026;
    time.wMonth = 3;
    time.wDay = 7;
    // A time just before midnight must neither change the day nor show up in the text.
    time.wHour = 23;
    time.wMinute = 59;
    EXPECT_EQ(QueryDateText(DateOfSystemTime(time)), L"2026/03/07");
    // A year below 1000 is padded to four digits, just as month and day are padded to two, so the
    // text has a fixed width.
    time.wYear = 999;
    time.wMonth = 12;
    time.wDay = 31;
    EXPECT_EQ(QueryDateText(DateOfSystemTime(time)), L"0999/12/31");
}

TEST(QueryRows, HistoryOrderShowsTextsAndTwoDecimals)
{
    Networking::OrderItem order;
    order.entrustOrderNo = L"WT1";
    order.orderTime = L"2026-12-01 10:00:00";
    order.status = 3;
    order.collectionCode = L"100001";
    order.collectionName = L"青花瓷";
    order.orderType = 2;
    order.price = 12.5;
    order.number = 3;
    order.frozeAmount = 1500.75;
    // Rounded, not cut off: 12.499 becomes 12.50, where cutting would give 12.49.
    order.trPrice = 12.499;
    order.trNumber = 1;
    // The double nearest to 0.005 lies slightly above it, so it rounds up to 0.01.
    order.fee = 0.005;
    EXPECT_EQ(HistoryOrderRow(order),
              (QueryRow{L"WT1", L"2026-12-01 10:00:00", L"部分成交", L"100001", L"青花瓷", L"卖", L"12.50", L"3",
                        L"1500.75", L"12.50", L"1", L"0.01"}));
    // The columns and the cells are separate lists matched by position. A field added to one of
    // them alone would shift or lose cells.
    EXPECT_EQ(HistoryOrderColumns().size(), HistoryOrderRow(order).size());
}

TEST(QueryRows, ValuesOutsideTheTablesShowDashes)
{
    struct Case {
        int status;
        int orderType;
        const wchar_t* statusText;
        const wchar_t* directionText;
    };
    // The values lie inside, just past and below the tables: status 6 and direction 3 still have
    // texts, 7 and 4 do not. A negative value must give dashes too and never be used as an index.
    const std::vector<Case> cases = {
        {0, 0, L"--", L"--"}, {6, 3, L"已撤", L"撤"}, {7, 4, L"--", L"--"}, {-1, -1, L"--", L"--"},
        {1, 1, L"无效", L"买"},
    };
    for (const Case& c : cases) {
        Networking::OrderItem order;
        order.status = c.status;
        order.orderType = c.orderType;
        const QueryRow row = HistoryOrderRow(order);
        EXPECT_EQ(row[2], c.statusText) << c.status;
        EXPECT_EQ(row[5], c.directionText) << c.orderType;
    }
}

TEST(QueryRows, HistoryDealShowsDirectionAndPoints)
{
    Networking::DealedOrderItem deal;
    deal.time = L"2026-12-01 10:00:00";
    deal.collectionCode = L"100001";
    deal.collectionName = L"青花瓷";
    deal.costPrice = 10;
    deal.price = 12.5;
    deal.number = 3;
    deal.orderType = 1;
    deal.transcationOrderNo = L"CJ1";
    deal.amount = 37.5;
    deal.transactionFee = 0.19;
    // Three decimals are rounded to two, giving 8.13 in the last cell, the one under the title
    // checked at the end.
    deal.transactionLockAmount = 8.126;
    EXPECT_EQ(HistoryDealRow(deal), (QueryRow{L"2026-12-01 10:00:00", L"100001", L"青花瓷", L"10.00", L"12.50", L"3",
                                              L"买", L"CJ1", L"37.50", L"0.19", L"8.13"}));
    EXPECT_EQ(HistoryDealColumns().size(), 11u);
    // Compares the characters of the title. EXPECT_EQ on two pointers would compare addresses.
    EXPECT_STREQ(HistoryDealColumns().back().title, L"积分");
}

TEST(QueryRows, HugeAmountsAreWrittenOutInFull)
{
    Networking::DealedOrderItem deal;
    // 1e80 has 81 digits before the point, and ".00" makes 84 characters. -1e300 takes a sign, 301
    // digits and ".00", so 305. The text therefore has to grow with the value.
    deal.amount = 1e80;
    deal.price = -1e300;
    const QueryRow row = HistoryDealRow(deal);
    // Stops the test if the text has the wrong length, since substr(81) throws on a string shorter
    // than that. The digits are not compared, because a double does not hold 1e80 exactly.
    ASSERT_EQ(84u, row[8].size());
    EXPECT_EQ(L".00", row[8].substr(81));
    EXPECT_EQ(305u, row[4].size());
}

TEST(QueryRows, PurchaseApplicationKeepsTheFractionOfTheFrozenMoney)
{
    Networking::AppliedPurchaseItem application;
    application.collectionCode = L"100101";
    application.collectionName = L"新品";
    application.purchasePrice = 8;
    application.purchaseNum = 200;
    application.frozeAmount = 1500.75;
    application.purchaseTime = L"2026-12-01 09:00:00";
    application.purchaseNo = L"SG1";
    // The row takes this text as it is. Turning the status number of a reply into text happens
    // before the row is built.
    application.statusText = L"中签";
    EXPECT_EQ(PurchaseQueryRow(application), (QueryRow{L"100101", L"新品", L"8.00", L"200", L"1500.75",
                                                       L"2026-12-01 09:00:00", L"SG1", L"中签"}));
}

TEST(QueryRows, ResultsAndAllotmentsShowTheirFields)
{
    Networking::PurchaseResultItem result;
    result.collectionCode = L"100101";
    result.collectionName = L"新品";
    result.purchasePrice = 8;
    // Quantities are shown as whole numbers, money with two decimals: 100 pieces at 8 give the
    // cells 100 and 800.00.
    result.transactionNum = 100;
    result.transactionAmount = 800;
    result.transactionFee = 4;
    result.purchaseTime = L"2026-12-01 09:00:00";
    EXPECT_EQ(PurchaseResultRow(result),
              (QueryRow{L"100101", L"新品", L"8.00", L"100", L"800.00", L"4.00", L"2026-12-01 09:00:00"}));

    Networking::AffirmListItem allotment;
    allotment.collectionCode = L"100102";
    allotment.collectionName = L"配售品";
    allotment.rationPrice = 9.9;
    allotment.rationNum = 10;
    allotment.rationAmount = 99;
    allotment.rationFee = 0.5;
    allotment.rationNo = L"PS1";
    allotment.rationOperateTime = L"2026-12-02 11:00:00";
    allotment.status = 1;  // never shown: the state is the server's text
    // The last cell is empty because the item's status text was never set, even though its status
    // number is 1.
    EXPECT_EQ(AffirmQueryRow(allotment), (QueryRow{L"100102", L"配售品", L"9.90", L"10", L"99.00", L"0.50", L"PS1",
                                                   L"2026-12-02 11:00:00", L""}));
}

TEST(QueryRows, FundFlowTypes)
{
    struct Case {
        int type;
        double amount;
        const wchar_t* typeText;
        const wchar_t* amountText;
    };
    // Types 1 and 2 are the ones with a text. An unknown type, negative ones included, shows
    // dashes but keeps its amount, so the movement is still listed.
    const std::vector<Case> cases = {
        {1, 500, L"入金", L"500.00"}, {2, 0.1, L"出金", L"0.10"}, {0, 1, L"--", L"1.00"}, {3, 1, L"--", L"1.00"},
        {-2, 1, L"--", L"1.00"},
    };
    for (const Case& c : cases) {
        Networking::FundFlowItem movement;
        movement.addTime = L"2026-12-12 09:00:00";
        movement.orderNo = L"RJ1";
        movement.amount = c.amount;
        movement.type = c.type;
        movement.statusStr = L"成功";
        // The amount comes before the type here, in the same column order the fund flow grid
        // shows.
        EXPECT_EQ(FundFlowRow(movement),
                  (QueryRow{L"2026-12-12 09:00:00", L"RJ1", c.amountText, c.typeText, L"成功"}))
            << c.type;
    }
}

}  // namespace
}  // namespace Views::Trade::DataSource
