// The K-line page of the chart container, without a window, over daily bars
// of one commodity: what the chart benchmarks measure.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/MarketDataModel.h"
#include "tests/views/QuietParts.h"
#include "views/chart/CChartContainerWnd.h"
#include "views/chart/CommodityPages.h"

namespace ChartBenchmarks {

class KLinePageBench {
public:
    // The close of bar `index` from the close before it (the first bar's
    // close before is 100).
    using NextClose = double (*)(int index, double close);

    KLinePageBench(int bars, int64_t firstBarTime, NextClose nextClose, int width, int height)
    {
        model.currentCommodity.code = L"200003";
        model.currentCommodity.name = L"青花瓷瓶";
        FillBars(bars, firstBarTime, 86400, nextClose);
        container.owner = &pages;
        container.SetClientSize(width, height);
        pages.SwitchMode(Views::kPageKLine);
    }

    Core::MarketDataModel model;
    Views::CChartContainerWnd container;
    ChartTesting::QuietParts parts;
    Views::CommodityPages pages{model, container, parts};

    // Bars of `period` seconds, added to those held (none at first). Each bar
    // opens at the close before it; highs and lows a little outside.
    void FillBars(int count, int64_t firstBarTime, uint32_t period, NextClose nextClose)
    {
        Core::CommodityData& data = model.currentCommodity;
        data.barPeriod = period;
        double close = 100.0;
        for (int i = 0; i < count; ++i) {
            Core::KLineBar bar;
            bar.time = firstBarTime + static_cast<int64_t>(i) * period;
            bar.open = close;
            close = nextClose(i, close);
            bar.close = close;
            bar.high = std::max(bar.open, bar.close) + (i % 5) * 0.2;
            bar.low = std::min(bar.open, bar.close) - (i % 3) * 0.2;
            bar.volume = static_cast<uint32_t>(1000 + static_cast<int64_t>(i) * 104729 % 90000);
            bar.amount = bar.volume * close;
            data.bars.emplace_hint(data.bars.end(), bar.time, bar);
        }
        data.barsAnswered = CommodityDataKind::LongBars;
    }
};

}  // namespace ChartBenchmarks
