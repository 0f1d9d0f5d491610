/*
 * Supplies the function tree as one constant array in which children name their parent by its
 * index. The window can insert the items in a single pass, because each parent stands before its
 * children.
 */
#include "trade/TradeTree.h"

#include <array>

namespace Views::Trade {
namespace {

// The values are the indexes of the first seven rows below, so both must keep the same order.
// kDelivery has no children but keeps kQueries at 4.
enum TopLevel { kOrdinary, kPrePurchase, kAllotment, kDelivery, kQueries, kBankTransfer, kAccount };

// The size must match the rows; a spare one would be zeroed, with a null text and parent 0. A
// top-level item may show the panel of one of its children, as "普通交易" does with kPanelBuy.
constexpr std::array<TradeTreeItem, 28> kItems = {{
    {L"普通交易", kRootItem, 1, 6, kPanelBuy},
    {L"新品预购", kRootItem, 1, 7, kNoPanel},
    {L"配售认购", kRootItem, 1, 7, kNoPanel},
    {L"提货申请", kRootItem, 2, 7, kPanelDelivery},
    {L"查询功能", kRootItem, 3, 8, kPanelFundsHoldings},
    {L"银行转账", kRootItem, 4, 9, kPanelBankToExchange},
    {L"账户信息", kRootItem, 5, 10, kPanelPasswordChange},

    {L"买入", kOrdinary, 0, 0, kPanelBuy},
    {L"卖出", kOrdinary, 0, 0, kPanelSell},
    {L"预购申请", kPrePurchase, 0, 0, kPanelPurchaseApply},
    {L"预购查询", kPrePurchase, 0, 0, kPanelPurchaseQuery},
    {L"预购结果", kPrePurchase, 0, 0, kPanelPurchaseResult},
    {L"配售确认", kAllotment, 0, 0, kPanelAffirm},
    {L"配售查询", kAllotment, 0, 0, kPanelAffirmQuery},
    // Cancelling came after the first children and stays last of its branch.
    {L"撤单", kOrdinary, 0, 0, kPanelCancel},
    {L"资金持仓", kQueries, 0, 0, kPanelFundsHoldings},
    {L"当日订单", kQueries, 0, 0, kPanelTodaysOrders},
    {L"当日成交", kQueries, 0, 0, kPanelTodaysDeals},
    {L"历史成交", kQueries, 0, 0, kPanelHistoryDeals},
    {L"历史订单", kQueries, 0, 0, kPanelHistoryOrders},
    {L"充值", kBankTransfer, 0, 0, kPanelDeposit},
    {L"提现", kBankTransfer, 0, 0, kPanelWithdrawal},
    {L"积分转商城", kBankTransfer, 0, 0, kPanelPointsToMall},
    {L"更改密码", kAccount, 0, 0, kPanelPasswordChange},
    {L"重置密码", kAccount, 0, 0, kPanelPasswordReset},
    {L"完善资料", kAccount, 0, 0, kPanelAccountInfo},
    {L"更换银行卡", kAccount, 0, 0, kPanelBankCard},
    {L"好友列表", kAccount, 0, 0, kPanelFriends},
}};

}  // namespace

std::span<const TradeTreeItem> TradeTreeItems()
{
    return kItems;
}

int StartupTreeItem()
{
    // Index 4, whose panel is kPanelFundsHoldings.
    return kQueries;
}

}  // namespace Views::Trade
