#include "trade/TabGridRows.h"

#include <gtest/gtest.h>

#include "trade/OrderTexts.h"

namespace Views::Trade {
namespace {

std::map<std::wstring, Core::CommodityInfo> MasterList()
{
    Core::CommodityInfo listed;
    listed.code = L"100001";
    listed.name = L"齐白石虾图";
    listed.extraValue = 12.50;  // the latest price
    return {{listed.code, listed}};
}

Networking::StockCollectionItem Holding(const wchar_t* code, int number, int available, double cost)
{
    // The braces take available before cost and number last, unlike this helper's parameters; both
    // counts are int, so swapping them would still compile.
    return {code, L"藏品", available, cost, number};
}

TEST(TabGridRows, HoldingsWithTheirTotal)
{
    const std::vector<HoldingRow> rows = HoldingRows(
        {Holding(L"100001", 10, 8, 10.00), Holding(L"999999", 5, 5, 3.00), Holding(L"100001", 4, 4, 0)}, MasterList());
    // Three holdings and the total make four rows; the two holdings of 100001 are not merged.
    ASSERT_EQ(4u, rows.size());
    // Worked from the price 12.50: value 12.50 * 10 = 125.00, profit (12.50 - 10.00) * 10 = 25.00,
    // ratio 25.00 of the cost 100.00.
    EXPECT_EQ((GridRowTexts{L"100001", L"藏品", L"10", L"8", L"10.00", L"12.50", L"125.00", L"25.00", L"25.00"}),
              rows[0].cells);
    EXPECT_EQ(L"100001", rows[0].code);
    // Not in the master list: no prices, left out of the value and cost.
    EXPECT_EQ((GridRowTexts{L"999999", L"藏品", L"5", L"5", L"3.00", L"", L"", L"", L""}), rows[1].cells);
    // A cost price of 0 has no ratio.
    EXPECT_EQ(L"--", rows[2].cells[8]);
    // The ratio is taken of the priced holdings' cost (100.00), which the row leaves out.
    EXPECT_EQ((GridRowTexts{L"合计", L"", L"19", L"17", L"", L"", L"175.00", L"75.00", L"75.00"}), rows[3].cells);
    EXPECT_EQ(L"", rows[3].code);
}

TEST(TabGridRows, NoHoldingsShowTheTotalOnly)
{
    const std::vector<HoldingRow> rows = HoldingRows({}, MasterList());
    ASSERT_EQ(1u, rows.size());
    // With nothing to value, the value and ratio read "--", while the quantities and the profit
    // stay numeric.
    EXPECT_EQ((GridRowTexts{L"合计", L"", L"0", L"0", L"", L"", L"--", L"0.00", L"--"}), rows[0].cells);
}

TEST(TabGridRows, TotalsOfHugeQuantitiesDoNotWrap)
{
    // The largest 32-bit int; two of them add up to 4294967294, which an int sum could not hold.
    const int most = 2147483647;
    const std::vector<HoldingRow> rows =
        HoldingRows({Holding(L"999998", most, most, 1.00), Holding(L"999999", most, most, 1.00)}, MasterList());
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ(L"4294967294", rows[2].cells[2]);
    EXPECT_EQ(L"4294967294", rows[2].cells[3]);
}

TEST(TabGridRows, OrdersAndDeals)
{
    Networking::OrderItem order;
    order.entrustOrderNo = L"E1";
    order.orderTime = L"2024-06-05 10:00:00";
    order.status = 3;
    order.collectionCode = L"100001";
    order.collectionName = L"齐白石虾图";
    order.orderType = 2;
    order.price = 12.5;
    order.number = 10;
    order.frozeAmount = 125;
    order.fee = 0.19;
    EXPECT_EQ((GridRowTexts{L"E1", L"2024-06-05 10:00:00", L"部分成交", L"100001", L"齐白石虾图", L"卖", L"12.50",
                            L"10", L"125.00", L"--", L"0.19"}),
              OrderRow(order));
    // Until a deal price is set, column 9 reads "--"; setting it changes that cell to two
    // decimals.
    order.trPrice = 12.4;
    EXPECT_EQ(L"12.40", OrderRow(order)[9]);

    Networking::DealedOrderItem deal;
    deal.time = L"10:01";
    deal.collectionCode = L"100001";
    deal.collectionName = L"齐白石虾图";
    deal.price = 12.4;
    deal.number = 10;
    deal.orderType = 1;
    deal.transcationOrderNo = L"T9";
    deal.amount = 124;
    deal.transactionFee = 0.19;
    EXPECT_EQ((GridRowTexts{L"10:01", L"100001", L"齐白石虾图", L"12.40", L"10", L"买", L"T9", L"124.00", L"0.19"}),
              DealRow(deal));
}

TEST(TabGridRows, StatusAndDirectionTexts)
{
    // The index is the status code, so the order of these texts matters.
    const wchar_t* statuses[] = {L"--", L"无效", L"已报", L"部分成交", L"已成", L"部撤", L"已撤"};
    for (int status = 0; status < 7; ++status)
        EXPECT_STREQ(statuses[status], OrderStatusText(status));
    // Codes just past either end must give the placeholder, so a lookup has to check both bounds.
    EXPECT_STREQ(L"--", OrderStatusText(7));
    EXPECT_STREQ(L"--", OrderStatusText(-1));
    EXPECT_STREQ(L"买", OrderDirectionText(1));
    EXPECT_STREQ(L"卖", OrderDirectionText(2));
    EXPECT_STREQ(L"撤", OrderDirectionText(3));
    EXPECT_STREQ(L"--", OrderDirectionText(4));
}

TEST(TabGridRows, ProfitColours)
{
    // The argument is the cell's formatted text, not a number. As a COLORREF, with blue in the
    // high byte, 0x5634FF is a red for gains and 0x149030 a green for zero and losses.
    EXPECT_EQ(0x5634FFu, ProfitColour(L"0.01"));
    EXPECT_EQ(0x149030u, ProfitColour(L"0.00"));
    EXPECT_EQ(0x149030u, ProfitColour(L"-3.20"));
    // A blank profit cell, as an unlisted holding has, gets no colour of its own.
    EXPECT_EQ(std::nullopt, ProfitColour(L""));
    EXPECT_EQ(0x149030u, ProfitColour(L"--")) << "no number reads as 0";
}

}  // namespace
}  // namespace Views::Trade
