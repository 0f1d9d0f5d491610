// The K-line page zoomed out, with three indicator panes and the BOLL bands
// over the candles: every zoom paints the picture its bars and values make,
// before and after a tick, compared with reference pictures (hashes of the
// pixels; a failing row writes its picture to the working folder); and a
// paint or a tick of the fully zoomed-out page reads only the values that
// changed.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PaintedPixels.h"
#include "QuietParts.h"
#include "core/MarketDataModel.h"
#include "foundation/Clock.h"
#include "views/IndicatorKind.h"
#include "views/chart/CChartContainerWnd.h"
#include "views/chart/CommodityPages.h"
#include "views/providers/IndicatorProviderFactory.h"

namespace {

using Views::VirtualViews::DataProviders::CAnalysisDataProvider;

// 2026-12-14 00:00 UTC, a Monday.
constexpr int64_t kMonday = 1'797'206'400;
constexpr int kWidth = 1000;
constexpr int kHeight = 800;
constexpr int kBars = 4000;
constexpr double kNoValue = 1e20;

class NoBars : public Views::Indicators::BarSource {
public:
    int BarCount() const override { return 0; }
    void CopyBars(std::vector<Views::Indicators::PriceBar>& bars) const override { bars.clear(); }
};

// Lines of every kind with what a column must keep apart: missing values
// (breaks) among the values of one column, NaNs and infinities.
class OddLines : public CAnalysisDataProvider {
public:
    explicit OddLines(int count) : CAnalysisDataProvider(noBars)
    {
        lineKinds = {4, 0, 3, 1};
        baseline = kNoValue;
        title = L"ODD";
        for (int i = 0; i < count; ++i)
            Append();
        for (COLORREF colour : {RGB(255, 255, 0), RGB(0, 200, 255), RGB(255, 0, 255), RGB(0, 255, 0)})
            pens_.push_back(::CreatePen(PS_SOLID, 1, colour));
    }
    ~OddLines() override
    {
        for (HPEN pen : pens_)
            ::DeleteObject(pen);
    }
    void Append()
    {
        const int i = static_cast<int>(lines[0].size());
        const double wave = static_cast<double>((static_cast<int64_t>(i) * 7919) % 1000) / 10.0 - 40.0;
        double broken = wave + i * 0.01;
        if (i % 13 == 5 || (i % 40 >= 20 && i % 40 < 23))
            broken = kNoValue;
        if (i % 97 == 3)
            broken = std::numeric_limits<double>::quiet_NaN();
        if (i % 211 == 7)
            broken = std::numeric_limits<double>::infinity();
        if (i % 223 == 11)
            broken = -std::numeric_limits<double>::infinity();
        lines[0].push_back(broken);
        lines[1].push_back(i % 89 == 1 ? std::numeric_limits<double>::quiet_NaN() : wave * 0.5);
        lines[2].push_back(-wave * 0.3 + 10);
        lines[3].push_back(static_cast<double>(i % 17) - 8.0);
    }
    void Calculate() override {}
    void Recalculate() override {}
    int GetCount(int line) override { return static_cast<int>(lines.at(static_cast<size_t>(line)).size()); }
    double GetValue(int line, int index) override
    {
        return lines.at(static_cast<size_t>(line)).at(static_cast<size_t>(index));
    }
    void GetLegend(int, std::wstring& format, COLORREF& colour) override
    {
        format = L"V:%.02f";
        colour = RGB(200, 200, 200);
    }
    HPEN GetPen(int line, int) override { return pens_.at(static_cast<size_t>(line)); }

    std::vector<std::vector<double>> lines{4};

private:
    NoBars noBars;
    std::vector<HPEN> pens_;
};

// Another provider's lines, counting the values read through it.
class CountingProvider : public CAnalysisDataProvider {
public:
    CountingProvider(std::unique_ptr<CAnalysisDataProvider> inner, long long& reads)
        : CAnalysisDataProvider(noBars), inner_(std::move(inner)), reads_(reads)
    {
        lineKinds = inner_->lineKinds;
        title = inner_->title;
        symmetric = inner_->symmetric;
        baseline = inner_->baseline;
    }
    void Calculate() override { inner_->Calculate(); }
    void Recalculate() override { inner_->Recalculate(); }
    int GetCount(int line) override { return inner_->GetCount(line); }
    double GetValue(int line, int index) override
    {
        ++reads_;
        return inner_->GetValue(line, index);
    }
    int GetValues(int line, int start, int count, std::vector<double>& out) override
    {
        reads_ += count;
        return inner_->GetValues(line, start, count, out);
    }
    void GetLegend(int line, std::wstring& format, COLORREF& colour) override
    {
        inner_->GetLegend(line, format, colour);
    }
    HPEN GetPen(int line, int index) override { return inner_->GetPen(line, index); }
    HBRUSH GetBrush(int line, int index) override { return inner_->GetBrush(line, index); }
    std::size_t FirstChangedBar() const override { return inner_->FirstChangedBar(); }

private:
    NoBars noBars;
    std::unique_ptr<CAnalysisDataProvider> inner_;
    long long& reads_;
};

uint64_t HashOf(const std::vector<uint32_t>& pixels)
{
    uint64_t hash = 1469598103934665603ull;
    for (uint32_t pixel : pixels) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (pixel >> shift) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

// A 24-bit bitmap file of the picture, for a look at a failing row.
void WriteBitmap(const std::vector<uint32_t>& pixels, const std::string& name)
{
    FILE* file = std::fopen(name.c_str(), "wb");
    if (!file)
        return;
    BITMAPFILEHEADER header{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = kWidth;
    info.biHeight = -kHeight;
    info.biPlanes = 1;
    info.biBitCount = 32;
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size() * 4);
    std::fwrite(&header, sizeof header, 1, file);
    std::fwrite(&info, sizeof info, 1, file);
    std::fwrite(pixels.data(), 4, pixels.size(), file);
    std::fclose(file);
}

// The page over kBars daily bars with its panes and bands.
class Page {
public:
    Page()
    {
        model.serverClock.Synchronise(kMonday + 36000);
        model.currentCommodity.code = L"200003";
        model.currentCommodity.name = L"青花瓷瓶";
        model.currentCommodity.barPeriod = 86400;
        for (int i = 0; i < kBars; ++i)
            AddBar(i);
        model.currentCommodity.barsAnswered = CommodityDataKind::LongBars;
        container.owner = &pages;
        container.SetClientSize(kWidth, kHeight);
        pages.SwitchMode(Views::kPageKLine);
        // MACD's sticks about zero, DMI's lines broken where a flat stretch
        // has no movement, the odd lines and the bands.
        pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Macd));
        using Views::VirtualViews::DataProviders::CreateIndicatorProvider;
        pages.AddIndicatorView(static_cast<int>(Views::IndicatorKind::Dmi),
                               CreateIndicatorProvider(Views::IndicatorKind::Dmi, model));
        auto odd = std::make_unique<OddLines>(kBars);
        oddLines = odd.get();
        pages.AddIndicatorView(0, std::move(odd));
        pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Boll));
    }

    // A walk with a flat stretch, a bar without a time now and then.
    void AddBar(int i)
    {
        Core::KLineBar bar;
        bar.time = kMonday - static_cast<int64_t>(kBars - i) * 86400 + 54000;
        const double step = static_cast<double>((static_cast<int64_t>(i) * 7919) % 13 - 6) * 0.35;
        close = i >= 1500 && i < 1700 ? close : std::max(close + step, 5.0 + i % 7);
        bar.open = i >= 1500 && i < 1700 ? close : close - step * 0.5;
        bar.close = close;
        bar.high = std::max(bar.open, bar.close) + (i >= 1500 && i < 1700 ? 0.0 : (i % 5) * 0.2);
        bar.low = std::min(bar.open, bar.close) - (i >= 1500 && i < 1700 ? 0.0 : (i % 3) * 0.2);
        bar.volume = static_cast<uint32_t>(1000 + static_cast<int64_t>(i) * 104729 % 90000);
        model.currentCommodity.bars[bar.time] = bar;
    }

    // A trade on the newest bar, or one opening the next bar.
    void Tick(bool newBar)
    {
        auto& bars = model.currentCommodity.bars;
        Core::KLineBar newest = std::prev(bars.end())->second;
        if (newBar) {
            newest.time += 86400;
            newest.open = newest.high = newest.low = newest.close;
            newest.volume = 1;
            oddLines->Append();
        } else {
            newest.close += 3.7;
            newest.high = std::max(newest.high, newest.close);
            newest.volume += 50000;
            for (auto& line : oddLines->lines)
                line.back() = line.back() == kNoValue ? 1.5 : line.back() * -2.0;
        }
        bars[newest.time] = newest;
        pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Bars);
    }

    std::vector<uint32_t> Picture(const RECT& area)
    {
        return Views::Testing::PaintedPixels(kWidth, kHeight, [&](HDC dc) { container.DoPaint(dc, area); });
    }

    Core::MarketDataModel model;
    Views::CChartContainerWnd container;
    ChartTesting::QuietParts parts;
    Views::CommodityPages pages{model, container, parts};
    OddLines* oddLines = nullptr;
    double close = 100.0;
};

class ZoomedOutPageTest : public ::testing::Test {
protected:
    pando::Utility::ScopedClockPin pin{1'000'000, kMonday};
};

struct Zoom {
    const char* name;
    float barWidth;
    RECT area;
};

constexpr RECT kWhole{0, 0, kWidth, kHeight};
// The default zoom, a pixel column per bar, a few and many bars a column,
// fully zoomed out (every bar in the first column), and a paint of a strip.
const Zoom kZooms[] = {
    {"default", 11.0f, kWhole},
    {"a column a bar", 1.0f, kWhole},
    {"three bars a column", 0.33f, kWhole},
    {"twenty bars a column", 0.05f, kWhole},
    {"fully zoomed out", Views::ChartContainerState::kMinBarWidth, kWhole},
    {"a strip", 0.33f, RECT{300, 0, 620, kHeight}},
};

// The pictures as every value and bar drew them one by one: per zoom of
// kZooms, as loaded, after a tick on the newest bar and after a tick opening
// a bar.
const uint64_t kPictures[std::size(kZooms)][3] = {
    {0x5466cc10655a5997ull, 0xfd46b00b0d53e2bbull, 0x211d4b3b47b3dd70ull},
    {0x9b6b2e5b022559a2ull, 0xff98a0c34d92e18dull, 0x5d4c62c2bdb53d1full},
    {0xe3ad740bfa0dbb51ull, 0x294758a0a30ca6e1ull, 0xebfdb7553039b1c0ull},
    {0x3962bfaa43d94fe6ull, 0x86c3150ba01306afull, 0xd7e3105880d48d43ull},
    {0xe6dbf2914e579f0aull, 0xae72c74ecd815407ull, 0x6848c10865fd298cull},
    {0xead409880d69d204ull, 0x8d0c0a4f98f6a781ull, 0x3d70665640769556ull},
};

TEST_F(ZoomedOutPageTest, EveryZoomPaintsTheReferencePictureBeforeAndAfterTicks)
{
    const char* states[] = {"loaded", "tick", "new bar"};
    for (size_t row = 0; row < std::size(kZooms); ++row) {
        const Zoom& zoom = kZooms[row];
        Page page;
        page.container.SetBarWidth(zoom.barWidth);
        for (size_t state = 0; state < 3; ++state) {
            SCOPED_TRACE(std::string(zoom.name) + ", " + states[state]);
            if (state > 0)
                page.Tick(state == 2);
            // A second paint reads what the first kept.
            const std::vector<uint32_t> first = page.Picture(zoom.area);
            EXPECT_EQ(first, page.Picture(zoom.area));
            const uint64_t hash = HashOf(first);
            EXPECT_EQ(hash, kPictures[row][state]) << "0x" << std::hex << hash;
            if (hash != kPictures[row][state])
                WriteBitmap(first, "zoomed-out-" + std::to_string(row) + "-" + std::to_string(state) + ".bmp");
        }
    }
}

TEST_F(ZoomedOutPageTest, FullyZoomedOutAPaintAndATickReadOnlyTheValuesThatChanged)
{
    // 20,000 bars in one pixel column: every paint and tick read every value
    // of every line when they walk the bars.
    Page page;
    long long reads = 0;
    using Views::IndicatorKind;
    using Views::VirtualViews::DataProviders::CreateIndicatorProvider;
    const auto counted = [&](IndicatorKind kind) {
        return std::make_unique<CountingProvider>(CreateIndicatorProvider(kind, page.model), reads);
    };
    page.pages.AddIndicatorView(static_cast<int>(IndicatorKind::Macd), counted(IndicatorKind::Macd));
    page.pages.ToggleOverlay(0, static_cast<int>(IndicatorKind::Boll), nullptr);
    page.pages.ToggleOverlay(0, static_cast<int>(IndicatorKind::Boll), counted(IndicatorKind::Boll));
    page.container.SetBarWidth(Views::ChartContainerState::kMinBarWidth);
    for (int i = 0; i < 16000; ++i)
        page.AddBar(kBars + i);
    page.pages.OnMarketDataReset(page.model.currentCommodity, ChartUpdateKind::Bars);
    page.container.SetBarWidth(Views::ChartContainerState::kMinBarWidth);
    const int lines = 3 + 3;  // MACD's and the bands'
    const RECT whole{0, 0, kWidth, kHeight};
    page.Picture(whole);
    reads = 0;
    page.Picture(whole);
    EXPECT_LE(reads, 0) << "a paint of what was painted";
    for (bool newBar : {false, true, false}) {
        SCOPED_TRACE(newBar ? "a tick opening a bar" : "a tick on the newest bar");
        reads = 0;
        page.Tick(newBar);
        // The newest value, and the one before a new bar, read again at
        // each of the views' refreshes (the bands' twice), and the newest
        // values for the legends.
        EXPECT_LE(reads, 2 * 2 * lines + lines);
        reads = 0;
        page.Picture(whole);
        EXPECT_LE(reads, 0);
    }
}

}  // namespace
