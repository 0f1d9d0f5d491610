#include "trade/TradePanelFactories.h"

#include "trade/panels/CTradeQueryInStockPanel.h"
#include "trade/panels/CTradeTradeInPanel.h"
#include "trade/panels/CTradeTradeOutPanel.h"

namespace Views::Trade {

void RegisterTradePanels(CTradeRootDlg& window)
{
    window.RegisterPanelFactory(kPanelFundsHoldings, PanelFactoryOf<CTradeQueryInStockPanel>());
    window.RegisterPanelFactory(kPanelBuy, PanelFactoryOf<CTradeTradeInPanel<CTradeRootDlg>>());
    window.RegisterPanelFactory(kPanelSell, PanelFactoryOf<CTradeTradeOutPanel<CTradeRootDlg>>());
}

}  // namespace Views::Trade
