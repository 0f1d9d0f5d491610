// What the funds-and-holdings panel shows, in plain data: the funds row of a
// funds reply and the holdings rows of a holdings reply, each holding valued
// at the master list's latest price, with the "合计" row last. The book
// keeps the balance of the last funds reply and the market value of the
// last holdings reply, so that "资产总值" is right whichever reply came
// last.
//
// Portable: no window code.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "networking/StockCollectionItem.h"

namespace Views::Trade {

struct FundsFigures {
    double availableAmount = 0;
    double totalAmount = 0;
    double exchangeAmount = 0;
    double lockAmount = 0;
};

using FundsCells = std::array<std::wstring, 6>;

struct HoldingsRow {
    std::array<std::wstring, 9> cells;
    // The floating profit the row is coloured by; none for a holding without
    // a price.
    std::optional<double> profit;
};

// The latest price of a code (below 0.00001: none); nothing for a code the
// master list does not know.
using LatestPriceLookup = std::function<std::optional<double>(const std::wstring& code)>;

// Text colours of the profit columns: red above zero, green below.
inline constexpr uint32_t kProfitDefaultColour = 0xFFFFFFFF;
inline constexpr uint32_t kProfitRiseColour = 0x5634FF;
inline constexpr uint32_t kProfitFallColour = 0x149030;
uint32_t ProfitColour(double profit);

// The column titles.
extern const std::array<const wchar_t*, 6> kFundsColumns;
extern const std::array<const wchar_t*, 9> kHoldingsColumns;
// The holdings columns drawn in the colour of the row's profit.
bool IsProfitColumn(const std::wstring& columnName);

class FundsHoldingsBook {
public:
    // A successful funds reply: its row.
    FundsCells ApplyFunds(const FundsFigures& funds);
    // A successful holdings reply: every row, "合计" last.
    std::vector<HoldingsRow> ApplyHoldings(const std::vector<Networking::StockCollectionItem>& holdings,
                                           const LatestPriceLookup& latestPrice);
    // "资产总值": market value plus balance.
    std::wstring TotalAssetsText() const;

    double balance = 0;
    double marketValue = 0;
};

}  // namespace Views::Trade
