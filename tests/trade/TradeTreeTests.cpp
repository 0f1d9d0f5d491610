// The function tree, the panel table and the caption row's rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "trade/TradePanelTable.h"
#include "trade/TradeTree.h"
#include "trade/TradeWindowRules.h"

namespace Views::Trade {
namespace {

// Compares the tree's flat item list position by position, since an item names its parent by index
// into that same list.
TEST(TradeTree, ItemsInInsertionOrderWithParentsImagesAndPanels)
{
    struct Expected {
        const wchar_t* text;
        const wchar_t* parent;
        int image;
        int selectedImage;
        TradePanelId panel;
    };
    // Children need not follow their siblings: 撤单 belongs to 普通交易 but comes after the 配售认购 items.
    // A top-level item may open the same panel as one of its children (11, 31 and 50), and panel 0
    // stands for an item that only groups others.
    const Expected expected[] = {
        {L"普通交易", nullptr, 1, 6, 11},     {L"新品预购", nullptr, 1, 7, 0},
        {L"配售认购", nullptr, 1, 7, 0},      {L"提货申请", nullptr, 2, 7, 20},
        {L"查询功能", nullptr, 3, 8, 31},     {L"银行转账", nullptr, 4, 9, 40},
        {L"账户信息", nullptr, 5, 10, 50},    {L"买入", L"普通交易", 0, 0, 11},
        {L"卖出", L"普通交易", 0, 0, 12},     {L"预购申请", L"新品预购", 0, 0, 61},
        {L"预购查询", L"新品预购", 0, 0, 62}, {L"预购结果", L"新品预购", 0, 0, 63},
        {L"配售确认", L"配售认购", 0, 0, 71}, {L"配售查询", L"配售认购", 0, 0, 72},
        {L"撤单", L"普通交易", 0, 0, 15},     {L"资金持仓", L"查询功能", 0, 0, 31},
        {L"当日订单", L"查询功能", 0, 0, 32}, {L"当日成交", L"查询功能", 0, 0, 33},
        {L"历史成交", L"查询功能", 0, 0, 34}, {L"历史订单", L"查询功能", 0, 0, 35},
        {L"充值", L"银行转账", 0, 0, 41},     {L"提现", L"银行转账", 0, 0, 42},
        {L"积分转商城", L"银行转账", 0, 0, 45}, {L"更改密码", L"账户信息", 0, 0, 50},
        {L"重置密码", L"账户信息", 0, 0, 51}, {L"完善资料", L"账户信息", 0, 0, 44},
        {L"更换银行卡", L"账户信息", 0, 0, 52}, {L"好友列表", L"账户信息", 0, 0, 53},
    };
    const auto items = TradeTreeItems();
    // The loop below indexes expected by the item count, so a length mismatch has to end the test
    // here.
    ASSERT_EQ(std::size(expected), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TradeTreeItem& item = items[i];
        SCOPED_TRACE(testing::Message() << "item " << i);
        EXPECT_EQ(std::wstring(expected[i].text), item.text);
        if (expected[i].parent) {
            // Both bounds are asserted before the parent is used as an index. The upper one also
            // keeps the tree two levels deep, because a parent must itself be a top-level item.
            ASSERT_GE(item.parent, 0);
            ASSERT_LT(item.parent, kTopLevelItemCount);
            EXPECT_EQ(std::wstring(expected[i].parent), items[item.parent].text);
        } else {
            EXPECT_EQ(kRootItem, item.parent);
            // With the top-level items in front, a parent is already in place when a single pass
            // over the list reaches its children.
            EXPECT_LT(i, static_cast<std::size_t>(kTopLevelItemCount)) << "top-level items come first";
        }
        EXPECT_EQ(expected[i].image, item.image);
        EXPECT_EQ(expected[i].selectedImage, item.selectedImage);
        EXPECT_EQ(expected[i].panel, item.panel);
        if (item.panel != kNoPanel) {
            EXPECT_NE(nullptr, FindTradePanel(item.panel)) << "every mapped item shows a panel of the table";
        }
    }
    // The start-up item is an index too; 查询功能 carries panel 31, the funds and holdings.
    EXPECT_EQ(std::wstring(L"查询功能"), items[StartupTreeItem()].text);
}

// Pins each panel id to its class, dialog template and caption, as the table states them in text
// and numbers; no panel is created here.
TEST(TradePanelTable, ClassTemplateTitleAndColourPerId)
{
    struct Expected {
        TradePanelId id;
        const char* className;
        unsigned templateId;
        const wchar_t* title;
        uint32_t colour;
    };
    // Ids 40 and 41 are separate entries although class, template and title agree. Template 295
    // serves the date-range lists, which differ in their data source and title. Ids 16, 17 and 43
    // have no tree item, and a title may differ from the tree's text, as 历史成交订单 does for 34.
    const Expected expected[] = {
        {11, "CTradeTradeInPanel", 278, L"买入", 0x5634FF},
        {12, "CTradeTradeOutPanel", 285, L"卖出", 0x149030},
        {15, "CTradeTradeCancelPanel", 287, L"撤单", 0x999999},
        {16, "CTradeTradeInPanel2", 357, L"买入", 0x5634FF},
        {17, "CTradeTradeOutPanel2", 359, L"卖出", 0x149030},
        {20, "CTradeDeliveryPanel", 339, L"提货申请", 0x999999},
        {31, "CTradeQueryInStockPanel", 289, L"资金持仓", 0x999999},
        {32, "CTradeQueryTodaysOrderPanel<0>", 291, L"当日订单", 0x999999},
        {33, "CTradeQueryTodaysOrderPanel<1>", 291, L"当日成交", 0x999999},
        {34, "CTradeQueryByDatePanel<CHistroyOrderDataSource<1>>", 295, L"历史成交订单", 0x999999},
        {35, "CTradeQueryByDatePanel<CHistroyOrderDataSource<0>>", 295, L"历史订单", 0x999999},
        {40, "CTradeRechargeDlg<1>", 276, L"银行转交易中心", 0x5634FF},
        {41, "CTradeRechargeDlg<1>", 276, L"银行转交易中心", 0x5634FF},
        {42, "CTradeRechargeDlg<0>", 276, L"交易中心转银行", 0x5634FF},
        {43, "CTradeQueryByDatePanel<CAccountLogDataSource>", 295, L"资金流水", 0x999999},
        {44, "CTradeAccountInfoPanel", 351, L"完善资料", 0x999999},
        {45, "CTradeCreditToMallPanel", 353, L"积分转商城", 0x999999},
        {50, "CTradeModifyPwdPanel", 314, L"更改密码", 0x999999},
        {51, "CTradeResetPwdPanel", 340, L"重置密码", 0x999999},
        {52, "CTradeModifyBankCardPanel", 349, L"变更银行卡", 0x999999},
        {53, "CTradeFriendListPanel", 375, L"好友列表", 0x999999},
        {61, "CTradePurchaseApplyPanel", 365, L"预购申请", 0x999999},
        {62, "CTradeQueryByDatePanel<CPurchaseQueryDataSource>", 295, L"预购查询", 0x999999},
        {63, "CTradeQueryByDatePanel<CPurchaseResultDataSource>", 295, L"预购结果", 0x999999},
        {71, "CTradeAffirmPanel", 367, L"配售确认", 0x999999},
        {72, "CTradeQueryByDatePanel<CAffirmQueryDataSource>", 295, L"配售查询", 0x999999},
    };
    // Equal sizes, together with finding each distinct id below, mean the table has no entry
    // beyond these.
    ASSERT_EQ(std::size(expected), TradePanelTable().size());
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << "id " << e.id);
        const TradePanelEntry* entry = FindTradePanel(e.id);
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(std::string(e.className), entry->className);
        EXPECT_EQ(e.templateId, entry->templateId);
        EXPECT_EQ(std::wstring(e.title), entry->title);
        EXPECT_EQ(e.colour, entry->titleColour);
        // The question about incomplete account data belongs to the id, not the class: 40 asks it,
        // while 41 with the same dialog does not.
        EXPECT_EQ(e.id == 40 || e.id == 52, NeedsCompleteAccountData(e.id));
    }
    // Ties the plain template numbers above to the resource header, where this panel's 289 has a
    // name.
    EXPECT_EQ(IDD_FUNDS_HOLDINGS_PANEL, FindTradePanel(kPanelFundsHoldings)->templateId);
    // Gaps inside the range, ids beyond it, 0 and a negative id must all give null, so the id
    // cannot serve as a plain index into the table.
    for (TradePanelId outside : {0, 13, 14, 18, 30, 46, 99, -1})
        EXPECT_EQ(nullptr, FindTradePanel(outside)) << "id " << outside;
}

// The times are in milliseconds, and a reload needs strictly more than 5000 of them since the last
// one.
TEST(TradeWindowRules, RefreshIgnoredWithinFiveSecondsOfTheLastReload)
{
    struct Case {
        int64_t now;
        int64_t last;
        bool allowed;
    };
    // From 1000, the time 6000 is exactly 5000 later and still refused, while 6001 is allowed. A
    // last time of 0 gets no special treatment: 4000 after it is refused too.
    const Case cases[] = {
        {1000, 1000, false}, {5999, 1000, false}, {6000, 1000, false},
        {6001, 1000, true},  {100000, 1000, true}, {4000, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.allowed, ReloadAllowed(c.now, c.last)) << c.now << " after " << c.last;
}

TEST(TradeWindowRules, ComboTextNamesTheBusinessAccountOnlyWithTheHoldersName)
{
    struct Case {
        const wchar_t* business;
        const wchar_t* name;
        const wchar_t* login;
        const wchar_t* text;
    };
    // The business account is shown with the name in brackets when both are known. If either is
    // missing the login is shown instead, even when the other is there, and three empty inputs
    // give an empty text.
    const Case cases[] = {
        {L"8800001", L"张三", L"13800138000", L"8800001(张三)"},
        {L"8800001", L"", L"13800138000", L"13800138000"},
        {L"", L"张三", L"13800138000", L"13800138000"},
        {L"", L"", L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.text), AccountComboText(c.business, c.name, c.login));
}

// What follows the mark must not reach the list of accounts.
TEST(TradeWindowRules, AccountsAreTheTextBeforeTheFirstQuestionMark)
{
    // Five lines give four accounts in their original order: a line without a mark is taken whole,
    // "?secret" has nothing before its mark and is dropped, and "a?b?c" is cut at the first mark
    // to "a".
    const std::vector<std::wstring> lines = {L"13800138000?123456", L"13900139000?", L"13700137000",
                                             L"?secret",            L"a?b?c"};
    const std::vector<std::wstring> expected = {L"13800138000", L"13900139000", L"13700137000", L"a"};
    EXPECT_EQ(expected, AccountsOfLines(lines));
    EXPECT_TRUE(AccountsOfLines({}).empty());
}

}  // namespace
}  // namespace Views::Trade
