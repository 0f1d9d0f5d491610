// The status and direction texts of the order lists, and what a value the
// tables do not know shows.
#include <gtest/gtest.h>

#include <string>

#include "trade/OrderTexts.h"

namespace Views::Trade {
namespace {

struct TextCase {
    int value;
    const wchar_t* text;
};

TEST(OrderTexts, StatusTextsByValueAndUnknownValues)
{
    const TextCase cases[] = {
        {0, L"--"},   {1, L"无效"}, {2, L"已报"}, {3, L"部分成交"}, {4, L"已成"}, {5, L"部撤"},
        {6, L"已撤"}, {-1, L"--"},  {7, L"--"},   {99, L"--"},       {-2147483647 - 1, L"--"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(std::wstring(c.text), OrderStatusText(c.value)) << "status " << c.value;
}

TEST(OrderTexts, DirectionTextsByValueAndUnknownValues)
{
    const TextCase cases[] = {
        {0, L"--"}, {1, L"买"}, {2, L"卖"}, {3, L"撤"}, {-1, L"--"}, {4, L"--"}, {7, L"--"}, {99, L"--"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(std::wstring(c.text), OrderDirectionText(c.value)) << "order type " << c.value;
}

}  // namespace
}  // namespace Views::Trade
