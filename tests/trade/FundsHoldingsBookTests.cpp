// The funds row and the holdings rows of the funds-and-holdings panel.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "trade/panels/FundsHoldingsBook.h"

namespace Views::Trade {
namespace {

using Networking::StockCollectionItem;

// The lookup keeps its own copy of the map, so it may outlive the argument. A code that is not in
// the map gives no value, which differs from a known code with price 0.
LatestPriceLookup Prices(std::map<std::wstring, double> prices)
{
    return [prices](const std::wstring& code) -> std::optional<double> {
        const auto found = prices.find(code);
        if (found == prices.end())
            return std::nullopt;
        return found->second;
    };
}

// Leaving out the available quantity makes the whole holding available. Any negative value does
// the same, while 0 is taken as given.
StockCollectionItem Holding(const wchar_t* code, int number, double cost, int available = -1)
{
    return {code, std::wstring(L"名") + code, available < 0 ? number : available, cost, number};
}

std::vector<std::wstring> Cells(const HoldingsRow& row)
{
    return {row.cells.begin(), row.cells.end()};
}

// The total row is present even without holdings. Its value and ratio read "--", but its profit is
// a real zero, so it can be dereferenced and gets the default colour.
TEST(FundsHoldingsBook, NoHoldingsGiveTheTotalRowAlone)
{
    FundsHoldingsBook book;
    const std::vector<HoldingsRow> rows = book.ApplyHoldings({}, Prices({}));
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ((std::vector<std::wstring>{L"合计", L"", L"0", L"0", L"", L"", L"--", L"0.00", L"--"}), Cells(rows[0]));
    EXPECT_EQ(kProfitDefaultColour, ProfitColour(*rows[0].profit));
    EXPECT_EQ(0.0, book.marketValue);
}

TEST(FundsHoldingsBook, HoldingsValuedAtTheLatestPriceAndColouredBySign)
{
    struct Case {
        double price;
        std::vector<std::wstring> priceCells;  // columns 5 to 8
        uint32_t colour;
    };
    // Ten units at cost 5.00 cost 50. At price 6.00 they are worth 60, a profit of 10, and 10 / 50
    // is the 20.00 of the ratio column. Below cost both figures turn negative; at cost they are
    // zero and take the default colour.
    const Case cases[] = {
        {6.00, {L"6.00", L"60.00", L"10.00", L"20.00"}, kProfitRiseColour},
        {4.00, {L"4.00", L"40.00", L"-10.00", L"-20.00"}, kProfitFallColour},
        {5.00, {L"5.00", L"50.00", L"0.00", L"0.00"}, kProfitDefaultColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "price " << c.price);
        FundsHoldingsBook book;
        const auto rows = book.ApplyHoldings({Holding(L"100001", 10, 5.00, 8)}, Prices({{L"100001", c.price}}));
        ASSERT_EQ(2u, rows.size());
        std::vector<std::wstring> expected = {L"100001", L"名100001", L"10", L"8", L"5.00"};
        expected.insert(expected.end(), c.priceCells.begin(), c.priceCells.end());
        EXPECT_EQ(expected, Cells(rows[0]));
        EXPECT_EQ(c.colour, ProfitColour(*rows[0].profit));
        // The total row repeats the one holding.
        EXPECT_EQ(c.priceCells[1], rows[1].cells[6]);
        EXPECT_EQ(c.priceCells[2], rows[1].cells[7]);
        EXPECT_EQ(c.priceCells[3], rows[1].cells[8]);
        EXPECT_EQ(c.colour, ProfitColour(*rows[1].profit));
        EXPECT_DOUBLE_EQ(c.price * 10, book.marketValue);
    }
}

TEST(FundsHoldingsBook, UnpricedAndUnknownHoldingsStayOutOfTheTotals)
{
    FundsHoldingsBook book;
    // The priced holdings are 100001, worth 60 with profit 10, and 100003, worth 18 with profit
    // 18, together 78 and 28. The ratio is 28 over their cost of 50, so 56.00; the cost of the two
    // unpriced holdings must stay out of it. Quantities add up over all four: 10 + 3 + 4 + 2 = 19,
    // and 10 + 1 + 4 + 2 = 17 available.
    const auto rows = book.ApplyHoldings(
        {Holding(L"100001", 10, 5.00), Holding(L"100002", 3, 7.00, 1), Holding(L"999999", 4, 2.00),
         Holding(L"100003", 2, 0.00)},
        Prices({{L"100001", 6.00}, {L"100002", 0.0}, {L"100003", 9.00}}));
    ASSERT_EQ(5u, rows.size());
    // Price 0: "--" in the four price columns, no profit to colour by.
    EXPECT_EQ((std::vector<std::wstring>{L"100002", L"名100002", L"3", L"1", L"7.00", L"--", L"--", L"--", L"--"}),
              Cells(rows[1]));
    // An absent profit is not a zero profit, so callers must test it before asking for a colour.
    EXPECT_FALSE(rows[1].profit.has_value());
    // Unknown code: the price columns stay empty.
    EXPECT_EQ((std::vector<std::wstring>{L"999999", L"名999999", L"4", L"4", L"2.00", L"", L"", L"", L""}),
              Cells(rows[2]));
    EXPECT_FALSE(rows[2].profit.has_value());
    // Cost 0: no ratio, but the profit is coloured.
    EXPECT_EQ(L"18.00", rows[3].cells[7]);
    EXPECT_EQ(L"--", rows[3].cells[8]);
    EXPECT_EQ(kProfitRiseColour, ProfitColour(*rows[3].profit));
    // Totals: quantities of every holding, values of the priced ones only.
    EXPECT_EQ((std::vector<std::wstring>{L"合计", L"", L"19", L"17", L"", L"", L"78.00", L"28.00", L"56.00"}),
              Cells(rows[4]));
    EXPECT_DOUBLE_EQ(78.0, book.marketValue);
}

// Total assets are the total amount of the funds plus the market value of the holdings, here 1000
// + 60. The book remembers both parts, so either reply may come first.
TEST(FundsHoldingsBook, TotalAssetsAreRightWhicheverReplyComesLast)
{
    const FundsFigures funds{800.0, 1000.0, 12.0, 3.5};
    const std::vector<StockCollectionItem> holdings = {Holding(L"100001", 10, 5.00)};
    const LatestPriceLookup prices = Prices({{L"100001", 6.00}});

    FundsHoldingsBook cashFirst;
    // No holdings have arrived yet, so the market value is 0 and total assets equal the cash.
    // These cells are not updated later; after ApplyHoldings the new figure is read from
    // TotalAssetsText.
    const FundsCells early = cashFirst.ApplyFunds(funds);
    EXPECT_EQ((FundsCells{L"人民币", L"1000.00", L"800.00", L"1000.00", L"12.00", L"3.50"}), early);
    cashFirst.ApplyHoldings(holdings, prices);
    EXPECT_EQ(L"1060.00", cashFirst.TotalAssetsText());

    FundsHoldingsBook stocksFirst;
    stocksFirst.ApplyHoldings(holdings, prices);
    EXPECT_EQ(L"1060.00", stocksFirst.ApplyFunds(funds)[3]);
    EXPECT_EQ(L"1060.00", stocksFirst.TotalAssetsText());
}

TEST(FundsHoldingsBook, HugeAmountsAreWrittenOutInFull)
{
    // Whatever the web service sends, every digit is shown.
    FundsHoldingsBook book;
    FundsFigures funds{};
    funds.totalAmount = 1e80;
    funds.availableAmount = -1e300;
    const FundsCells cells = book.ApplyFunds(funds);
    // 1e80 has 81 digits, and the point with two decimals makes 84 characters. For -1e300 it is a
    // sign, 301 digits and three more, 305. Only the leading digits are compared, because a double
    // does not hold such powers of ten exactly.
    ASSERT_EQ(84u, cells[1].size());
    EXPECT_EQ(L"100000000", cells[1].substr(0, 9));
    EXPECT_EQ(L".00", cells[1].substr(81));
    ASSERT_EQ(305u, cells[2].size());
    EXPECT_EQ(L"-1", cells[2].substr(0, 2));
    // Looks at the cost cell only: 301 digits and ".00" give 304 characters.
    const auto rows = book.ApplyHoldings({Holding(L"100001", 2000000000, 1e300)}, Prices({{L"100001", 1e300}}));
    EXPECT_EQ(L".00", rows[0].cells[4].substr(rows[0].cells[4].size() - 3));
    EXPECT_EQ(304u, rows[0].cells[4].size());
}

// The column is recognised by its heading, not by its index. The market value stands just before
// the two profit columns and must not count as one.
TEST(FundsHoldingsBook, ProfitColumnsAreTheTwoLast)
{
    EXPECT_TRUE(IsProfitColumn(L"浮动盈亏"));
    EXPECT_TRUE(IsProfitColumn(L"盈亏比例（%）"));
    EXPECT_FALSE(IsProfitColumn(L"市值"));
    EXPECT_FALSE(IsProfitColumn(L""));
}

}  // namespace
}  // namespace Views::Trade
