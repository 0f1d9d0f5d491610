/*
 * Maps status and direction codes to fixed display texts by position, with one range check for
 * both tables.
 */
#include "trade/OrderTexts.h"

#include <iterator>

namespace Views::Trade {

namespace {

constexpr const wchar_t* kOrderStatusTexts[] = {L"--", L"无效", L"已报", L"部分成交", L"已成", L"部撤", L"已撤"};
constexpr const wchar_t* kOrderDirectionTexts[] = {L"--", L"买", L"卖", L"撤"};

// The bound n is deduced from the array, so it follows the table: status 6 gives "已撤", 7 gives
// "--".
template <size_t n>
const wchar_t* TextAt(const wchar_t* const (&table)[n], int index)
{
    return index >= 0 && static_cast<size_t>(index) < n ? table[index] : L"--";
}

}  // namespace

const wchar_t* OrderStatusText(int status)
{
    return TextAt(kOrderStatusTexts, status);
}

const wchar_t* OrderDirectionText(int orderType)
{
    return TextAt(kOrderDirectionTexts, orderType);
}

}  // namespace Views::Trade
