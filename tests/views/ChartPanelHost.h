// What the chart window's panel tests put around a real chart window: a plain
// parent window and quick-order hooks that record what they were asked.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "views/chart/CCommidityRootDlg.h"
#include "windowlayer/CWindowImpl.h"

namespace ChartTesting {

class ChartPanelHost : public ATL::CWindowImpl<ChartPanelHost> {
public:
    DECLARE_WND_CLASS_EX(L"Ostrane.Test.ChartPanelHost", 0, COLOR_WINDOW)
    BEGIN_MSG_MAP(ChartPanelHost)
    END_MSG_MAP()
};

class RecordingQuickOrders : public Views::QuickOrderCommands {
public:
    void QuickBuy(double price) override { calls.push_back("buy " + Text(price)); }
    void QuickSell(double price) override { calls.push_back("sell " + Text(price)); }
    static std::string Text(double price)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.02f", price);
        return text;
    }
    std::vector<std::string> calls;
};

}  // namespace ChartTesting
