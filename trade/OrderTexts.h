// The texts of an order's status and direction in every list of orders and
// deals (today's, history, the cancel list, the tabs under the order forms).
// The values come from the web service, so they are read through one
// range-checked lookup: a value outside a table shows "--", never a
// neighbour's text (the cancel list picks rows by "买" and "卖").
//
// Portable: no window code.
#pragma once

#include <array>
#include <cstddef>

namespace Views::Trade {

// By Networking::OrderItem::status.
inline constexpr std::array<const wchar_t*, 7> OrderStatusTexts = {
    L"--", L"无效", L"已报", L"部分成交", L"已成", L"部撤", L"已撤",
};

// By the orderType of Networking::OrderItem and Networking::DealedOrderItem.
inline constexpr std::array<const wchar_t*, 4> OrderDirectionTexts = {L"--", L"买", L"卖", L"撤"};

inline constexpr const wchar_t* kUnknownOrderText = L"--";

template <std::size_t N>
constexpr const wchar_t* TextOf(const std::array<const wchar_t*, N>& table, int value)
{
    if (value < 0 || static_cast<std::size_t>(value) >= N)
        return kUnknownOrderText;
    return table[static_cast<std::size_t>(value)];
}

constexpr const wchar_t* OrderStatusText(int status) { return TextOf(OrderStatusTexts, status); }
constexpr const wchar_t* OrderDirectionText(int orderType) { return TextOf(OrderDirectionTexts, orderType); }

}  // namespace Views::Trade
