// Stand-ins for the chart window and the quotes board in the main window's
// controller part until those windows exist. The controller reaches them
// only through its pointers, which stay null, so none of these run; they
// only give the controller the operations it names.
#pragma once

#include <string>
#include <vector>

#include "core/ChartUpdateKind.h"
#include "core/CommodityData.h"
#include "core/CommodityInfo.h"
#include "core/QuoteRecord.h"

namespace Shell {

class PendingChartWindow {
public:
    void OpenQuickBuy(const std::wstring&, double) {}
    void OpenQuickSell(const std::wstring&, double) {}
    void OnMarketDataUpdated(Core::CommodityData&, ChartUpdateKind) {}
    void OnMarketDataReset(Core::CommodityData&, ChartUpdateKind) {}
    void RequestChartData() {}
};

class PendingQuotesBoard {
public:
    void OpenCommodity(const Core::CommodityInfo&) {}
    void OpenCommodityWithQuickBuy() {}
    void OpenCommodityWithQuickSell() {}
    void ResetGrid() {}
    void OnQuotesChanged(const std::vector<const Core::QuoteRecord*>&) {}
    void RebuildCategoryButtons() {}
};

}  // namespace Shell
