// Formatting of the trade forms' texts, the same on every platform. Only
// numeric conversions (%d, %.02f, %%) are used; texts are joined around them.
#pragma once

#include <string>

namespace Views::Trade {

std::wstring FormatOrderText(const wchar_t* format, ...);

// "%.02f" of the value.
std::wstring MoneyText(double value);

}  // namespace Views::Trade
