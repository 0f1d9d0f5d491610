// Texts of a movement of money by its type (1 deposit, 2 withdrawal), for
// the fund-flow query and today's transfers; other values read as "--".
#pragma once

#include <array>

#include "trade/OrderTexts.h"

namespace Views::Trade {

inline constexpr std::array<const wchar_t*, 3> FundFlowTypeTexts = {L"--", L"入金", L"出金"};

inline const wchar_t* FundFlowTypeText(int type) { return TextOf(FundFlowTypeTexts, type); }

}  // namespace Views::Trade
