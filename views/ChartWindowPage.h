// What the quotes board needs of the chart window it opens for a row: a
// page of the main window's stack with a page history, a page switch and the
// quick order dialogs. Pages: 0 time-share, 1 K-line, 2 text page.
#pragma once

#include "core/CommodityInfo.h"
#include "ui/WindowStackWnd.h"

namespace Views {

class ChartWindowPage : public Utils::WindowStackWnd {
public:
    // Moves the page to the end of the page history (every earlier entry of
    // it removed).
    virtual void RecordPage(int page) = 0;
    // Shows the page without touching the history.
    virtual void SwitchMode(int page) = 0;
    // Modal, inside the call.
    virtual void OpenQuickBuy(const Core::CommodityInfo& info, double price) = 0;
    virtual void OpenQuickSell(const Core::CommodityInfo& info, double price) = 0;
};

}  // namespace Views
