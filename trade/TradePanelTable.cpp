/*
 * Holds the constant description of each trade panel and answers lookups by id. The rows live in
 * one compile-time array that TradePanelTable exposes as a span and FindTradePanel searches from
 * the front. Since nothing modifies the array, the span and the returned pointers stay valid for
 * the whole run.
 */
#include "trade/TradePanelTable.h"

#include <algorithm>
#include <array>

#include "resources/resource.h"

namespace Views::Trade {
namespace {

// Lookup goes by id, so the order of the rows is free, but each id may appear once: a second row
// with the same id would never be found. The size must equal the number of rows. A larger size
// would add zeroed rows with id 0, and FindTradePanel(kNoPanel) would then return a blank entry
// and not null. Ids may share a template, as the six date-range queries do; their titles differ.
constexpr std::array<TradePanelEntry, 26> kPanels = {{
    {kPanelBuy, "CTradeTradeInPanel", IDD_BUY_PANEL, L"买入", kTitleRed},
    {kPanelSell, "CTradeTradeOutPanel", IDD_SELL_PANEL, L"卖出", kTitleGreen},
    {kPanelCancel, "CTradeTradeCancelPanel", IDD_CANCEL_PANEL, L"撤单", kTitleGrey},
    {kPanelListingBuy, "CTradeTradeInPanel2", IDD_LISTING_BUY_PANEL, L"买入", kTitleRed},
    {kPanelListingSell, "CTradeTradeOutPanel2", IDD_LISTING_SELL_PANEL, L"卖出", kTitleGreen},
    {kPanelDelivery, "CTradeDeliveryPanel", IDD_DELIVERY_PANEL, L"提货申请", kTitleGrey},
    {kPanelFundsHoldings, "CTradeQueryInStockPanel", IDD_FUNDS_HOLDINGS_PANEL, L"资金持仓", kTitleGrey},
    {kPanelTodaysOrders, "CTradeQueryTodaysOrderPanel<0>", IDD_TODAYS_ORDERS_PANEL, L"当日订单", kTitleGrey},
    {kPanelTodaysDeals, "CTradeQueryTodaysOrderPanel<1>", IDD_TODAYS_ORDERS_PANEL, L"当日成交", kTitleGrey},
    {kPanelHistoryDeals, "CTradeQueryByDatePanel<CHistroyOrderDataSource<1>>", IDD_DATE_RANGE_QUERY_PANEL,
     L"历史成交订单", kTitleGrey},
    {kPanelHistoryOrders, "CTradeQueryByDatePanel<CHistroyOrderDataSource<0>>", IDD_DATE_RANGE_QUERY_PANEL,
     L"历史订单", kTitleGrey},
    {kPanelBankToExchange, "CTradeRechargeDlg<1>", IDD_RECHARGE_PANEL, L"银行转交易中心", kTitleRed},
    {kPanelDeposit, "CTradeRechargeDlg<1>", IDD_RECHARGE_PANEL, L"银行转交易中心", kTitleRed},
    {kPanelWithdrawal, "CTradeRechargeDlg<0>", IDD_RECHARGE_PANEL, L"交易中心转银行", kTitleRed},
    {kPanelFundFlow, "CTradeQueryByDatePanel<CAccountLogDataSource>", IDD_DATE_RANGE_QUERY_PANEL, L"资金流水",
     kTitleGrey},
    {kPanelAccountInfo, "CTradeAccountInfoPanel", IDD_ACCOUNT_INFO_PANEL, L"完善资料", kTitleGrey},
    {kPanelPointsToMall, "CTradeCreditToMallPanel", IDD_POINTS_TO_MALL_PANEL, L"积分转商城", kTitleGrey},
    {kPanelPasswordChange, "CTradeModifyPwdPanel", IDD_PASSWORD_CHANGE_PANEL, L"更改密码", kTitleGrey},
    {kPanelPasswordReset, "CTradeResetPwdPanel", IDD_PASSWORD_RESET_PANEL, L"重置密码", kTitleGrey},
    {kPanelBankCard, "CTradeModifyBankCardPanel", IDD_BANK_CARD_PANEL, L"变更银行卡", kTitleGrey},
    {kPanelFriends, "CTradeFriendListPanel", IDD_FRIEND_LIST_PANEL, L"好友列表", kTitleGrey},
    {kPanelPurchaseApply, "CTradePurchaseApplyPanel", IDD_PURCHASE_APPLY_PANEL, L"预购申请", kTitleGrey},
    {kPanelPurchaseQuery, "CTradeQueryByDatePanel<CPurchaseQueryDataSource>", IDD_DATE_RANGE_QUERY_PANEL,
     L"预购查询", kTitleGrey},
    {kPanelPurchaseResult, "CTradeQueryByDatePanel<CPurchaseResultDataSource>", IDD_DATE_RANGE_QUERY_PANEL,
     L"预购结果", kTitleGrey},
    {kPanelAffirm, "CTradeAffirmPanel", IDD_AFFIRM_PANEL, L"配售确认", kTitleGrey},
    {kPanelAffirmQuery, "CTradeQueryByDatePanel<CAffirmQueryDataSource>", IDD_DATE_RANGE_QUERY_PANEL, L"配售查询",
     kTitleGrey},
}};

}  // namespace

std::span<const TradePanelEntry> TradePanelTable()
{
    return kPanels;
}

const TradePanelEntry* FindTradePanel(TradePanelId id)
{
    const auto found =
        std::find_if(kPanels.begin(), kPanels.end(), [id](const TradePanelEntry& entry) { return entry.id == id; });
    // Points into the static array, so the caller must not free it. kNoPanel has no row and gives
    // null.
    return found == kPanels.end() ? nullptr : &*found;
}

bool NeedsCompleteAccountData(TradePanelId id)
{
    // Decided by id and not by panel class: kPanelDeposit has the same class and title as
    // kPanelBankToExchange, yet gives false.
    return id == kPanelBankToExchange || id == kPanelBankCard;
}

}  // namespace Views::Trade
