/*
 * Turns account figures into the cell texts of the funds and holdings tables. The book keeps two
 * numbers between calls, the balance from the last funds reply and the market value from the last
 * holdings pass, and total assets are their sum. Whichever reply comes second therefore completes
 * the total.
 */
#include "trade/panels/FundsHoldingsBook.h"

#include <cmath>
#include <cwchar>

#include "trade/OrderTextFormat.h"

namespace Views::Trade {
namespace {

constexpr double kEpsilon = 0.00001;
constexpr const wchar_t* kNone = L"--";

std::wstring Amount(double value)
{
    return MoneyText(value);
}

std::wstring Count(long long value)
{
    return std::to_wstring(value);
}

}  // namespace

const std::array<const wchar_t*, 6> kFundsColumns = {
    L"币种类别", L"资金余额", L"可用资金", L"资产总值", L"累计积分", L"本周新增积分",
};

const std::array<const wchar_t*, 9> kHoldingsColumns = {
    L"商品代码", L"商品名称", L"商品数量", L"可卖数量", L"平均成本", L"最新价", L"市值", L"浮动盈亏", L"盈亏比例（%）",
};

uint32_t ProfitColour(double profit)
{
    // Negated so that NaN, which fails every comparison, also gets the default colour.
    if (!(std::fabs(profit) > kEpsilon))
        return kProfitDefaultColour;
    return profit > 0 ? kProfitRiseColour : kProfitFallColour;
}

bool IsProfitColumn(const std::wstring& columnName)
{
    return columnName == kHoldingsColumns[7] || columnName == kHoldingsColumns[8];
}

FundsCells FundsHoldingsBook::ApplyFunds(const FundsFigures& funds)
{
    // Stored before the cells are built, because TotalAssetsText reads it.
    balance = funds.totalAmount;
    return {L"人民币",
            Amount(funds.totalAmount),
            Amount(funds.availableAmount),
            TotalAssetsText(),
            Amount(funds.exchangeAmount),
            Amount(funds.lockAmount)};
}

std::vector<HoldingsRow> FundsHoldingsBook::ApplyHoldings(
    const std::vector<Networking::StockCollectionItem>& holdings, const LatestPriceLookup& latestPrice)
{
    // Starts again from 0, so repeated calls do not pile up; an empty list still yields the total
    // row.
    marketValue = 0;
    long long numberSum = 0;
    long long availableSum = 0;
    double costSum = 0;
    std::vector<HoldingsRow> rows;
    rows.reserve(holdings.size() + 1);
    for (const Networking::StockCollectionItem& holding : holdings) {
        HoldingsRow row;
        row.cells[0] = holding.collectionCode;
        row.cells[1] = holding.collectionName;
        row.cells[2] = Count(holding.number);
        row.cells[3] = Count(holding.availableNumber);
        row.cells[4] = Amount(holding.costPrice);
        numberSum += holding.number;
        availableSum += holding.availableNumber;

        const std::optional<double> price = latestPrice ? latestPrice(holding.collectionCode) : std::nullopt;
        // A price near or below zero shows "--", while a missing one leaves these cells unwritten.
        // Either way the holding counts in the quantity sums but not in cost or market value.
        if (price && *price < kEpsilon) {
            for (int column = 5; column <= 8; ++column)
                row.cells[column] = kNone;
        } else if (price) {
            const double value = *price * holding.number;
            const double profit = (*price - holding.costPrice) * holding.number;
            row.cells[5] = Amount(*price);
            row.cells[6] = Amount(value);
            row.cells[7] = Amount(profit);
            // A cost near zero has no meaningful ratio and would divide by zero.
            row.cells[8] =
                holding.costPrice < kEpsilon ? kNone : Amount((*price - holding.costPrice) * 100 / holding.costPrice);
            row.profit = profit;
            costSum += holding.costPrice * holding.number;
            marketValue += value;
        }
        rows.push_back(std::move(row));
    }

    HoldingsRow total;
    // Both sums cover only priced holdings, so they compare like with like. 100 pieces bought at
    // 10 and now at 12 give 1200 - 1000 = 200, and 200 * 100 / 1000 = 20 percent.
    const double totalProfit = marketValue - costSum;
    total.cells[0] = L"合计";
    total.cells[2] = Count(numberSum);
    total.cells[3] = Count(availableSum);
    total.cells[6] = marketValue > kEpsilon ? Amount(marketValue) : kNone;
    total.cells[7] = Amount(totalProfit);
    total.cells[8] = costSum > kEpsilon ? Amount(totalProfit * 100 / costSum) : kNone;
    total.profit = totalProfit;
    rows.push_back(std::move(total));
    return rows;
}

// ApplyHoldings changes the market value without returning funds cells, so a total displayed
// earlier is out of date after it.
std::wstring FundsHoldingsBook::TotalAssetsText() const
{
    return Amount(marketValue + balance);
}

}  // namespace Views::Trade
