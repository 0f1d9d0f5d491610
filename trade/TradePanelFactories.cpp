/*
 * Binds the ids of the panel table to the concrete panel classes of the trade window.
 * RegisterTradePanels hands the window one factory per id, and no panel is constructed while it
 * runs. When a factory is called later, it picks the constructor the class offers, creates the
 * panel as a child of the window and returns it, or null if creation fails. The panel headers are
 * included here because the factories construct the complete types, which keeps those includes out
 * of the header.
 */
#include "trade/TradePanelFactories.h"

#include "trade/datasource/CAccountLogDataSource.h"
#include "trade/datasource/CAffirmQueryDataSource.h"
#include "trade/datasource/CHistroyOrderDataSource.h"
#include "trade/datasource/CPurchaseQueryDataSource.h"
#include "trade/datasource/CPurchaseResultDataSource.h"
#include "trade/panels/CTradeAccountInfoPanel.h"
#include "trade/panels/CTradeAffirmPanel.h"
#include "trade/panels/CTradeCreditToMallPanel.h"
#include "trade/panels/CTradeDeliveryPanel.h"
#include "trade/panels/CTradeFriendListPanel.h"
#include "trade/panels/CTradeModifyBankCardPanel.h"
#include "trade/panels/CTradeModifyPwdPanel.h"
#include "trade/panels/CTradePurchaseApplyPanel.h"
#include "trade/panels/CTradeQueryByDatePanel.h"
#include "trade/panels/CTradeQueryInStockPanel.h"
#include "trade/panels/CTradeQueryTodaysOrderPanel.h"
#include "trade/panels/CTradeRechargeDlg.h"
#include "trade/panels/CTradeResetPwdPanel.h"
#include "trade/panels/CTradeTradeCancelPanel.h"
#include "trade/panels/CTradeTradeInPanel.h"
#include "trade/panels/CTradeTradeInPanel2.h"
#include "trade/panels/CTradeTradeOutPanel.h"
#include "trade/panels/CTradeTradeOutPanel2.h"

namespace Views::Trade {

// Covers the same 26 ids as the table in TradePanelTable.cpp. A new panel needs its id, a row
// there and a registration here, and the class name in that row should be the type used here.
void RegisterTradePanels(CTradeRootDlg& window)
{
    window.RegisterPanelFactory(kPanelFundsHoldings, PanelFactoryOf<CTradeQueryInStockPanel>());
    // The window type is a template argument of the buy and sell panels, so these classes are tied
    // to CTradeRootDlg at compile time.
    window.RegisterPanelFactory(kPanelBuy, PanelFactoryOf<CTradeTradeInPanel<CTradeRootDlg>>());
    window.RegisterPanelFactory(kPanelSell, PanelFactoryOf<CTradeTradeOutPanel<CTradeRootDlg>>());
    // The listing panels: no tree item, menu or command reaches them.
    window.RegisterPanelFactory(kPanelListingBuy, PanelFactoryOf<CTradeTradeInPanel2<CTradeRootDlg>>());
    window.RegisterPanelFactory(kPanelListingSell, PanelFactoryOf<CTradeTradeOutPanel2<CTradeRootDlg>>());
    using namespace DataSource;
    // The history, fund-flow, purchase and allotment queries share one date-range panel class; the
    // data source given as template argument sets them apart. For the order history, 1 selects
    // deals and 0 orders.
    window.RegisterPanelFactory(kPanelHistoryDeals, PanelFactoryOf<CTradeQueryByDatePanel<CHistroyOrderDataSource<1>>>());
    window.RegisterPanelFactory(kPanelHistoryOrders,
                                PanelFactoryOf<CTradeQueryByDatePanel<CHistroyOrderDataSource<0>>>());
    window.RegisterPanelFactory(kPanelFundFlow, PanelFactoryOf<CTradeQueryByDatePanel<CAccountLogDataSource>>());
    window.RegisterPanelFactory(kPanelPurchaseQuery, PanelFactoryOf<CTradeQueryByDatePanel<CPurchaseQueryDataSource>>());
    window.RegisterPanelFactory(kPanelPurchaseResult,
                                PanelFactoryOf<CTradeQueryByDatePanel<CPurchaseResultDataSource>>());
    window.RegisterPanelFactory(kPanelAffirmQuery, PanelFactoryOf<CTradeQueryByDatePanel<CAffirmQueryDataSource>>());
    // Two deposit panels of one class: each id has its own.
    window.RegisterPanelFactory(kPanelBankToExchange, PanelFactoryOf<CTradeRechargeDlg<1>>());
    // The factory ignores the id it is called with, so this panel is built exactly like the one
    // for kPanelBankToExchange.
    window.RegisterPanelFactory(kPanelDeposit, PanelFactoryOf<CTradeRechargeDlg<1>>());
    // The argument is the direction of the transfer: 0 for withdrawal, 1 for the two deposit ids
    // above.
    window.RegisterPanelFactory(kPanelWithdrawal, PanelFactoryOf<CTradeRechargeDlg<0>>());
    window.RegisterPanelFactory(kPanelPointsToMall, PanelFactoryOf<CTradeCreditToMallPanel>());
    window.RegisterPanelFactory(kPanelPurchaseApply, PanelFactoryOf<CTradePurchaseApplyPanel>());
    window.RegisterPanelFactory(kPanelAffirm, PanelFactoryOf<CTradeAffirmPanel>());
    window.RegisterPanelFactory(kPanelDelivery, PanelFactoryOf<CTradeDeliveryPanel>());
    window.RegisterPanelFactory(kPanelCancel, PanelFactoryOf<CTradeTradeCancelPanel>());
    // Here 0 selects orders and 1 deals, as with the history data source.
    window.RegisterPanelFactory(kPanelTodaysOrders, PanelFactoryOf<CTradeQueryTodaysOrderPanel<0>>());
    window.RegisterPanelFactory(kPanelTodaysDeals, PanelFactoryOf<CTradeQueryTodaysOrderPanel<1>>());
    window.RegisterPanelFactory(kPanelPasswordChange, PanelFactoryOf<CTradeModifyPwdPanel>());
    window.RegisterPanelFactory(kPanelPasswordReset, PanelFactoryOf<CTradeResetPwdPanel>());
    window.RegisterPanelFactory(kPanelAccountInfo, PanelFactoryOf<CTradeAccountInfoPanel>());
    window.RegisterPanelFactory(kPanelFriends, PanelFactoryOf<CTradeFriendListPanel>());
    window.RegisterPanelFactory(kPanelBankCard, PanelFactoryOf<CTradeModifyBankCardPanel>());
}

}  // namespace Views::Trade
