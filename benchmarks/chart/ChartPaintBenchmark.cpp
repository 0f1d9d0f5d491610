// The chart container of the K-line page with 50,000 daily bars, its K-line
// and volume views, painted into a 1600x900 memory bitmap as the window
// paints them: milliseconds per paint at the default zoom (11 pixels a bar)
// and fully zoomed out (every bar in view), per cursor move over the bars
// with the crosshair on and per scroll and zoom key under it; and the nine
// indicators' whole calculation against their recalculation after one tick.
// Prints figures, asserts nothing.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "KLinePageBench.h"
#include "benchmarks/MillisecondsSince.h"
#include "core/MarketDataModel.h"
#include "views/chart/CChartContainerWnd.h"
#include "views/chart/CommodityPages.h"
#include "views/providers/IndicatorProviderFactory.h"

namespace {

int kBars = 50000;
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kRounds = 50;

using Benchmarks::MillisecondsSince;

// A walk of small steps, kept above 5.
double WanderingClose(int index, double close)
{
    close += (static_cast<int64_t>(index) * 7919 % 13 - 6) * 0.35;
    return close < 5 ? 5 + (index % 7) : close;
}

double PaintMilliseconds(Views::CChartContainerWnd& container, HDC dc)
{
    const RECT all{0, 0, kWidth, kHeight};
    container.DoPaint(dc, all);  // warm-up
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i)
        container.DoPaint(dc, all);
    return MillisecondsSince(start) / kRounds;
}

double CursorMoveMicroseconds(Views::CChartContainerWnd& container)
{
    container.OnLButtonDown(kWidth / 2, kHeight / 3);
    const int moves = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < moves; ++i)
        container.OnMouseMove(i % (kWidth - 60), kHeight / 3 + i % 7);
    const double total = MillisecondsSince(start);
    container.OnLButtonDown(kWidth / 2, kHeight / 3);
    return total * 1000.0 / moves;
}

// With the crosshair on at the plot's right edge, from the oldest bars: each
// Right press scrolls one bar; then Up and Down in turn zoom in and out.
// The legends follow the bar under the crosshair after each.
double KeyMicroseconds(Views::CChartContainerWnd& container, UINT first, UINT second)
{
    container.ScrollBy(-kBars);
    const int edge = kWidth - 61 - static_cast<int>(container.barWidth / 2);
    container.OnLButtonDown(edge, kHeight / 3);
    const int presses = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < presses; ++i)
        container.OnKeyDown(i % 2 == 0 ? first : second);
    const double total = MillisecondsSince(start);
    container.OnLButtonDown(edge, kHeight / 3);
    return total * 1000.0 / presses;
}

using ProviderList = std::vector<std::unique_ptr<Views::VirtualViews::DataProviders::CAnalysisDataProvider>>;

ProviderList AllNineProviders(const Core::MarketDataModel& model)
{
    using Views::VirtualViews::DataProviders::CreateIndicatorProvider;
    ProviderList providers;
    for (int kind = 1; kind <= 9; ++kind) {
        providers.push_back(CreateIndicatorProvider(static_cast<Views::IndicatorKind>(kind), model));
        providers.back()->Calculate();
    }
    return providers;
}

// The nine providers' whole calculation over every bar, as after a reset:
// the bars count as rewritten, so the first provider reads them afresh.
double WholeCalculationMilliseconds(Core::MarketDataModel& model)
{
    ProviderList providers = AllNineProviders(model);
    const int rounds = 5;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        model.currentCommodity.NoteBarsRewritten();
        for (auto& provider : providers)
            provider->Calculate();
    }
    return MillisecondsSince(start) / rounds;
}

// The nine providers' recalculation after one tick: on the newest bar, or
// opening a new bar when `newBar`.
double RecalculationMilliseconds(Core::MarketDataModel& model, bool newBar)
{
    ProviderList providers = AllNineProviders(model);
    auto& bars = model.currentCommodity.bars;
    const int ticks = 200;
    double total = 0;
    for (int i = 0; i < ticks; ++i) {
        Core::KLineBar newest = std::prev(bars.end())->second;
        if (newBar) {
            newest.time += 86400;
            newest.open = newest.close;
        }
        newest.close += i % 2 == 0 ? 0.01 : -0.01;
        newest.high = std::max(newest.high, newest.close);
        newest.low = std::min(newest.low, newest.close);
        bars[newest.time] = newest;
        const auto start = std::chrono::steady_clock::now();
        for (auto& provider : providers)
            provider->Recalculate();
        total += MillisecondsSince(start);
    }
    return total / ticks;
}

}  // namespace

// An argument: another number of bars.
int main(int argc, char** argv)
{
    if (argc > 1)
        kBars = std::max(std::atoi(argv[1]), 1);
    ChartBenchmarks::KLinePageBench bench(kBars, 1'000'000'000 - 1'000'000'000 % 86400 + 54000, WanderingClose, kWidth,
                                          kHeight);
    Core::MarketDataModel& model = bench.model;
    Views::CChartContainerWnd& container = bench.container;
    Views::CommodityPages& pages = bench.pages;

    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = ::SelectObject(dc, bitmap);
    ::ReleaseDC(nullptr, screen);

    std::printf("K-line page, %d daily bars, %dx%d memory bitmap, mean of %d paints\n", kBars, kWidth, kHeight,
                kRounds);
    std::printf("  default zoom (%d bars in view):  %.2f ms per paint\n", container.visibleBars,
                PaintMilliseconds(container, dc));
    std::printf("  cursor move with the crosshair:   %.2f us per move\n", CursorMoveMicroseconds(container));
    std::printf("  Right at the edge with the crosshair (scroll):  %.2f us per key\n",
                KeyMicroseconds(container, VK_RIGHT, VK_RIGHT));
    std::printf("  Up and Down in turn with the crosshair (zoom):  %.2f us per key\n",
                KeyMicroseconds(container, VK_UP, VK_DOWN));
    container.ResetViews();
    while (container.barWidth > Views::ChartContainerState::kMinBarWidth)
        container.OnKeyDown(VK_DOWN);
    std::printf("  fully zoomed out (%d slots):  %.2f ms per paint\n", container.visibleBars,
                PaintMilliseconds(container, dc));
    std::printf("  cursor move with the crosshair:   %.2f us per move\n", CursorMoveMicroseconds(container));

    // Three indicator panes stacked under the volume view and the bands
    // over the candles.
    container.SetBarWidth(11.0f);
    container.ResetViews();
    pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Macd));
    using Views::VirtualViews::DataProviders::CreateIndicatorProvider;
    pages.AddIndicatorView(static_cast<int>(Views::IndicatorKind::Kdj),
                           CreateIndicatorProvider(Views::IndicatorKind::Kdj, model));
    pages.AddIndicatorView(static_cast<int>(Views::IndicatorKind::Cr),
                           CreateIndicatorProvider(Views::IndicatorKind::Cr, model));
    pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Boll));
    std::printf("With MACD, KDJ and CR panes and the BOLL overlay\n");
    std::printf("  default zoom (%d bars in view):  %.2f ms per paint\n", container.visibleBars,
                PaintMilliseconds(container, dc));
    while (container.barWidth > Views::ChartContainerState::kMinBarWidth)
        container.OnKeyDown(VK_DOWN);
    std::printf("  fully zoomed out (%d slots):  %.2f ms per paint (target: 16 ms, one frame)\n",
                container.visibleBars, PaintMilliseconds(container, dc));
    std::printf("The nine indicators over %d bars\n", kBars);
    std::printf("  whole calculation:                      %.3f ms\n", WholeCalculationMilliseconds(model));
    std::printf("  recalculated after a tick on the newest bar:  %.3f ms\n", RecalculationMilliseconds(model, false));
    std::printf("  recalculated after a tick opening a new bar:  %.3f ms\n", RecalculationMilliseconds(model, true));

    ::SelectObject(dc, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return 0;
}
