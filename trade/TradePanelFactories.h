// The panels the trade window can show, one factory per id of the panel
// table. A panel class is constructed with the trade window (or, for panels
// that need only the main window, with the window's owner) and created as
// a child of the trade window.
#pragma once

#include <memory>
#include <type_traits>

#include "trade/CTradeRootDlg.h"

namespace Views::Trade {

template <class Panel>
CTradeRootDlg::PanelFactory PanelFactoryOf()
{
    return [](CTradeRootDlg& window, TradePanelId) -> std::unique_ptr<CTradePanelBase> {
        std::unique_ptr<Panel> panel;
        if constexpr (std::is_constructible_v<Panel, CTradeRootDlg&>)
            panel = std::make_unique<Panel>(window);
        else if constexpr (std::is_constructible_v<Panel, CTradeRootDlg*>)
            panel = std::make_unique<Panel>(&window);
        else if constexpr (std::is_constructible_v<Panel, TradeWindowOwner*>)
            panel = std::make_unique<Panel>(window.Owner());
        else
            panel = std::make_unique<Panel>();
        if (!panel->Create(window.m_hWnd))
            return nullptr;
        return panel;
    };
}

// Registers every panel built so far with the window.
void RegisterTradePanels(CTradeRootDlg& window);

}  // namespace Views::Trade
