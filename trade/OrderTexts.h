// Texts of an order's status and direction, shared by every list of orders
// and deals. A value outside a table reads as "--": the server may add
// states the client does not know yet.
#pragma once

#include <array>
#include <cstddef>

namespace Views::Trade {

inline constexpr std::array<const wchar_t*, 7> OrderStatusTexts = {
    L"--", L"无效", L"已报", L"部分成交", L"已成", L"部撤", L"已撤"};

inline constexpr std::array<const wchar_t*, 4> OrderDirectionTexts = {L"--", L"买", L"卖", L"撤"};

// The table's text for the value, "--" outside the table.
template <std::size_t count>
constexpr const wchar_t* TextOf(const std::array<const wchar_t*, count>& table, int value)
{
    return value >= 0 && static_cast<std::size_t>(value) < count ? table[static_cast<std::size_t>(value)] : L"--";
}

}  // namespace Views::Trade
