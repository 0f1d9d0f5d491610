#include "trade/TradePanelFactories.h"

#include "trade/panels/CTradeQueryInStockPanel.h"

namespace Views::Trade {

void RegisterTradePanels(CTradeRootDlg& window)
{
    window.RegisterPanelFactory(kPanelFundsHoldings, PanelFactoryOf<CTradeQueryInStockPanel>());
}

}  // namespace Views::Trade
