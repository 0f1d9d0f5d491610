// What the information panel asks of the chart window that hosts it: the
// latest trades of the current commodity and the quick orders a double-click
// on a price opens.
#pragma once

#include <vector>

#include "views/info/InfoPanelTexts.h"

namespace Views {

class CommodityInfoOwner {
public:
    virtual ~CommodityInfoOwner() = default;

    // Appends up to `count` of the newest trades, newest first; returns how
    // many.
    virtual int GetLatestTicks(int count, std::vector<InfoPanel::PanelTrade>& trades) = 0;
    virtual void QuickBuyAt(double price) = 0;
    virtual void QuickSellAt(double price) = 0;
};

}  // namespace Views
