/*
 * Fills a market data model by hand and checks which listed commodities are offered for a typed
 * text. PickerRows searches the model for codes that contain the text and returns them in code
 * order up to a limit, while IsListedCode accepts a whole code only. Both read the model passed to
 * them, so a commodity must be listed before the call.
 */
#include "trade/CommodityPickerRows.h"

#include <gtest/gtest.h>

#include "core/MarketDataModel.h"

namespace Views::Trade {
namespace {

void List(Core::MarketDataModel& model, const wchar_t* code, const wchar_t* name)
{
    Core::CommodityInfo info;
    info.code = code;
    info.name = name;
    model.commodities[code] = info;
}

std::vector<std::wstring> Texts(const std::vector<PickerRow>& rows)
{
    std::vector<std::wstring> texts;
    for (const PickerRow& row : rows)
        texts.push_back(row.text);
    return texts;
}

TEST(CommodityPickerRows, CodesContainingTheText)
{
    Core::MarketDataModel model;
    List(model, L"600123", L"甲");
    List(model, L"126001", L"乙");
    List(model, L"700001", L"丙");
    List(model, L"AB01", L"丁");

    struct Case {
        const wchar_t* typed;
        std::vector<std::wstring> expected;
    };
    // The text may stand anywhere in the code: 60 is found inside 126001 as well as at the start
    // of 600123. Case matters, so ab does not find AB01.
    const Case cases[] = {
        {L"60", {L"126001 - 乙", L"600123 - 甲"}},
        {L"700001", {L"700001 - 丙"}},
        {L"ab", {}},
        {L"AB", {L"AB01 - 丁"}},
        {L"999", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected.size() << " rows");
        EXPECT_EQ(c.expected, Texts(PickerRows(model, c.typed)));
    }
}

TEST(CommodityPickerRows, AtMostTheLimitTheFirstInCodeOrder)
{
    Core::MarketDataModel model;
    // Lists one code more than the limit, all containing 1, so the last of them must be cut.
    for (std::size_t n = 0; n <= kPickerRowLimit; ++n) {
        const std::wstring code = std::to_wstring(100000 + n);
        List(model, code.c_str(), L"甲");
    }
    List(model, L"999999", L"乙");

    const std::vector<PickerRow> rows = PickerRows(model, L"1");
    ASSERT_EQ(kPickerRowLimit, rows.size());
    EXPECT_EQ(L"100000", rows.front().code);
    EXPECT_EQ(std::to_wstring(100000 + kPickerRowLimit - 1), rows.back().code);
    // The limit counts matches, not codes looked at: 999999 comes after all the others and is
    // still found.
    EXPECT_EQ(1u, PickerRows(model, L"999999").size());
}

TEST(CommodityPickerRows, EnterTakesOnlyAnExactCode)
{
    Core::MarketDataModel model;
    List(model, L"600123", L"甲");
    EXPECT_TRUE(IsListedCode(model, L"600123"));
    EXPECT_FALSE(IsListedCode(model, L"60012"));
    EXPECT_FALSE(IsListedCode(model, L""));
}

}  // namespace
}  // namespace Views::Trade
