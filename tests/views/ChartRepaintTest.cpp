// What the chart container asks to be repainted when the legends or the
// crosshair move covers what the paint then changes: the container paints
// into memory bitmaps before and after, and every pixel that differs (the
// XOR-drawn crosshair lines left out) lies in a rectangle it invalidated.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "QuietParts.h"
#include "core/MarketDataModel.h"
#include "foundation/Clock.h"
#include "views/IndicatorKind.h"
#include "views/chart/CChartContainerWnd.h"
#include "views/chart/CAnalysisVirtualView.h"
#include "views/chart/CKChartVirtualView.h"
#include "views/chart/CTimeChartVirtualView.h"
#include "views/chart/CommodityPages.h"

namespace {

// 2026-12-14 00:00 UTC, a Monday.
constexpr int64_t kMonday = 1'797'206'400;
constexpr int kWidth = 1000;

// The container without its window: it paints only when told to and writes
// down what it invalidates.
class RecordingContainer : public Views::CChartContainerWnd {
public:
    // Only records the request, so nothing is painted between the two pictures of a move. A null
    // rect means the whole client area, as in Win32, and is kept as nullopt because no rectangle
    // stands for it.
    void Invalidate(const RECT* rect) override { invalidated.push_back(rect ? std::optional<RECT>(*rect) : std::nullopt); }

    std::vector<std::optional<RECT>> invalidated;  // nullopt: the whole window
};

// Pixels lie row by row from the top, width values to a row, so (3, 2) at width 1000 is index
// 2003. At does no range check. Its mask drops the top byte, which GDI colours don't use and which
// could otherwise make equal colours compare as different.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] & 0xFFFFFF; }
};

// Paints the whole client area into a fresh bitmap each time, so a picture shows the container's
// present state and owes nothing to an earlier paint or to the recorded rectangles.
Picture PaintWhole(RecordingContainer& container)
{
    Picture picture;
    picture.width = container.clientRect.right;
    picture.height = container.clientRect.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.width;
    // A negative height makes the DIB top-down, so its first row is y = 0, as At expects. At 32
    // bits a pixel the rows have no padding, which lets them be copied as one run.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = ::SelectObject(dc, bitmap);
    container.DoPaint(dc, container.clientRect);
    ::GdiFlush();
    // GDI may batch drawing calls, so the bits are read only after the flush. They belong to the
    // bitmap and go with it, hence the copy before it is deleted.
    const auto* first = static_cast<const uint32_t*>(bits);
    picture.pixels.assign(first, first + static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    ::SelectObject(dc, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return picture;
}

// Tells whether a pixel lies on either line. The end points are left out, as GDI's LineTo leaves
// out its last pixel: a horizontal line from x = 0 to 1000 covers 0 to 999.
bool OnCrosshair(const Views::ChartContainerState::CrosshairLines& lines, int x, int y)
{
    const bool horizontal = y == lines.horizontalFrom.y && x >= lines.horizontalFrom.x && x < lines.horizontalTo.x;
    const bool vertical = x == lines.verticalFrom.x && y >= lines.verticalFrom.y && y < lines.verticalTo.y;
    return horizontal || vertical;
}

// Heights of the time-share view (priceRows 14 from 840 up) whose title box
// starts at every offset below the view's top the price grid leaves:
// (price area height - 20) mod 14.
std::vector<int> HeightsOfEveryGridOffset()
{
    std::vector<int> heights;
    std::set<int> offsets;
    // The price height grows by 0 or 1 for each pixel of height, so no remainder is jumped over
    // and the loop ends. Height 840 gives 519 and offset 499 % 14 = 9; 841 gives 519 again and is
    // skipped; 842 gives 520 and offset 10. The last height taken is 861.
    for (int height = 840; offsets.size() < 14; ++height) {
        const int priceHeight = static_cast<int>(static_cast<float>(height) * 0.618f);
        if (offsets.insert((priceHeight - 20) % 14).second)
            heights.push_back(height);
    }
    return heights;
}

class ChartRepaintTest : public ::testing::Test {
protected:
    ChartRepaintTest()
    {
        // 37800 seconds is 10:30:00, one minute after the last minute point that
        // OpenTheTimeSharePage adds (34200 + 59 * 60 = 37740).
        model.serverClock.Synchronise(kMonday + 37800);
        model.currentCommodity.code = L"200003";
        model.currentCommodity.name = L"青花瓷瓶";
        model.currentCommodity.text = L"青花瓷瓶的资料";
        container.owner = &pages;
        container.SetClientSize(kWidth, 620);
    }

    // 09:31 to 10:30: minutes and one-minute bars whose prices swing, so
    // that neighbouring minutes' bands and lines differ.
    void OpenTheTimeSharePage()
    {
        // The page is opened before its data is filled in, so the view exists by then; the Reset
        // at the end has it start again from the finished data.
        pages.SwitchMode(Views::kPageTimeShare);
        Core::CommodityData& data = model.currentCommodity;
        data.detail.prevClose = 10.0;
        std::vector<Core::MinutePoint> minutes;
        for (int i = 0; i < 60; ++i) {
            const double price = Swing(i);
            minutes.push_back(Core::MinutePoint{34200 + i * 60, price, 10.0 + 0.01 * i, static_cast<uint32_t>(10 + i % 7)});
            Core::KLineBar bar;
            bar.time = kMonday + 34200 + i * 60 + 30;
            // Each bar opens at the previous bar's close, since Swing depends on the index alone;
            // bar 0 uses Swing(-1).
            bar.open = Swing(i - 1);
            bar.close = price;
            bar.high = std::max(bar.open, bar.close) + 0.03;
            bar.low = std::min(bar.open, bar.close) - 0.03;
            bar.volume = 10;
            data.PutBar(bar);
        }
        data.minutes = minutes;
        pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Macd));
        pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Boll));
        pages.TimeShareView()->Reset();
    }
    // Here the bars, their period and the answered mark are set before SwitchMode, so the page
    // opens on complete data and needs no reset.
    void OpenTheKLinePage()
    {
        Core::CommodityData& data = model.currentCommodity;
        data.barPeriod = 86400;
        for (int i = 0; i < 200; ++i) {
            Core::KLineBar bar;
            // One bar for each calendar day at 54000 seconds (15:00), weekends included: bar 0 is
            // 200 days before kMonday and bar 199 the day before it.
            bar.time = kMonday - (200 - i) * 86400 + 54000;
            bar.open = Swing(i - 1);
            bar.close = Swing(i);
            bar.high = std::max(bar.open, bar.close) + 0.2;
            bar.low = std::min(bar.open, bar.close) - 0.2;
            bar.volume = 100 + static_cast<uint32_t>(i % 13) * 9;
            data.bars[bar.time] = bar;
        }
        data.barsAnswered = CommodityDataKind::LongBars;
        pages.SwitchMode(Views::kPageKLine);
        pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Macd));
        pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Boll));
    }
    // Stays within 10 ± 1.1, so prices fall on both sides of the previous close of 10.0. The two
    // periods differ, which keeps neighbouring values apart: Swing(0) is 10.3 and Swing(1) about
    // 10.43.
    static double Swing(int i) { return 10.0 + 0.8 * std::sin(i * 0.9) + 0.3 * std::cos(i * 2.3); }

    // The pixels the move changes outside what it invalidated.
    std::string ChangedOutsideInvalidated(const std::function<void()>& move)
    {
        // Both values are copied before the move, which changes them in the container; the old
        // crosshair is worked out from them afterwards.
        const POINT before = container.cursorPos;
        const bool crosshairBefore = container.crosshairShown;
        const Picture first = PaintWhole(container);
        // Drops what resizing and placing the pointer recorded, so only the move's own requests
        // count.
        container.invalidated.clear();
        move();
        // Such a request covers every pixel and would leave nothing to compare, so it gives a
        // non-empty text and the caller's expectation fails.
        if (!container.invalidated.empty() && !container.invalidated.back())
            return "the whole window was invalidated";
        const Picture second = PaintWhole(container);
        std::vector<Views::ChartContainerState::CrosshairLines> crosshairs;
        // The lines differ both where the old crosshair vanished and where the new one appeared,
        // so each position that was shown is left out.
        if (crosshairBefore)
            crosshairs.push_back(container.CrosshairAt(before));
        if (container.crosshairShown)
            crosshairs.push_back(container.CrosshairAt(container.cursorPos));
        int outside = 0;
        std::ostringstream first10;
        for (int y = 0; y < first.height; ++y) {
            for (int x = 0; x < first.width; ++x) {
                if (first.At(x, y) == second.At(x, y))
                    continue;
                bool crosshair = false;
                for (const auto& lines : crosshairs)
                    crosshair = crosshair || OnCrosshair(lines, x, y);
                if (crosshair || Invalidated(POINT{x, y}))
                    continue;
                // Every pixel is counted, but only the first ten are listed, to keep the failure
                // message short.
                if (outside++ < 10)
                    first10 << " (" << x << ", " << y << ")";
            }
        }
        if (outside == 0)
            return {};
        return std::to_string(outside) + " pixels, first" + first10.str();
    }
    // PtInRect takes in the left and top edges but not the right and bottom ones. With nothing
    // recorded the answer is false, so any change off the crosshair is reported.
    bool Invalidated(POINT point) const
    {
        for (const auto& rect : container.invalidated)
            if (rect && ::PtInRect(&*rect, point))
                return true;
        return false;
    }

    // Members are built in this order: the clock is pinned before the model exists, and pages
    // comes last because it is given the model, container and parts.
    pando::Utility::ScopedClockPin pin{1'000'000, kMonday};
    Core::MarketDataModel model;
    RecordingContainer container;
    ChartTesting::QuietParts parts;
    Views::CommodityPages pages{model, container, parts};
};

// The crosshair flag says whether the crosshair must be up before the move runs. The lambdas
// capture nothing, so they convert to the plain function pointer; the key's lambda ignores the
// target point.
struct Move {
    const char* name;
    bool crosshair;
    void (*move)(Views::ChartContainerState&, POINT to);
};

const Move kMoves[] = {
    {"the pointer moved under the crosshair", true,
     [](Views::ChartContainerState& c, POINT to) { c.OnMouseMove(to.x, to.y); }},
    {"the crosshair moved by a key", true, [](Views::ChartContainerState& c, POINT) { c.OnKeyDown(VK_RIGHT); }},
    {"the pointer moved without the crosshair", false,
     [](Views::ChartContainerState& c, POINT to) { c.OnMouseMove(to.x, to.y); }},
};

TEST_F(ChartRepaintTest, EveryTitleBoxOffsetOfTheTimeSharePageIsRepaintedWhereItChanges)
{
    OpenTheTimeSharePage();
    const auto* timeShare = pages.TimeShareView();
    ASSERT_NE(timeShare, nullptr);
    ASSERT_NE(timeShare->overlay, nullptr);
    // MACD takes a band of its own while BOLL is drawn as the overlay, so two indicators give one
    // indicator view.
    ASSERT_EQ(pages.IndicatorViews().size(), 1u);
    for (const int height : HeightsOfEveryGridOffset()) {
        // The time-share view and the indicator band share the height.
        container.SetClientSize(kWidth, 2 * height + Views::ChartContainerState::kTimeAxisHeight);
        // The offsets from HeightsOfEveryGridOffset hold only if the view gets exactly this height
        // and, as checked next, has 14 price rows.
        ASSERT_EQ(timeShare->rect.bottom - timeShare->rect.top, height);
        ASSERT_EQ(timeShare->priceRows, 14);
        // A third of the height stays inside the price area, which takes 0.618 of it: 280 of 519
        // pixels at height 840.
        const int y = timeShare->rect.top + height / 3;
        const POINT from{timeShare->TimeToX(34200 + 20 * 60) - 1, y};
        const POINT to{timeShare->TimeToX(34200 + 41 * 60) - 1, y};
        for (const Move& move : kMoves) {
            // The previous move may have left the crosshair up, so a click takes it off first. The
            // pointer then goes to the start, and a second click brings the crosshair up there if
            // this move needs it.
            if (container.crosshairShown)
                container.OnLButtonDown(from.x, from.y);
            container.OnMouseMove(from.x, from.y);
            if (move.crosshair)
                container.OnLButtonDown(from.x, from.y);
            const std::string outside =
                ChangedOutsideInvalidated([&] { move.move(container, to); });
            EXPECT_EQ(outside, "") << "height " << height << ", " << move.name;
        }
    }
}

TEST_F(ChartRepaintTest, TheKLinePageIsRepaintedWhereItChangesAtTheSameHeights)
{
    OpenTheKLinePage();
    ASSERT_NE(pages.KLineView(), nullptr);
    ASSERT_NE(pages.KLineView()->overlay, nullptr);
    ASSERT_EQ(pages.IndicatorViews().size(), 1u);
    for (const int height : HeightsOfEveryGridOffset()) {
        container.SetClientSize(kWidth, 2 * height + Views::ChartContainerState::kTimeAxisHeight);
        const int y = height / 2;
        // Both bars are counted from firstBar, read after the resize, so the points follow the
        // range the container shows; they lie 21 bars apart.
        const POINT from{container.SlotCentre(container.firstBar + 20), y};
        const POINT to{container.SlotCentre(container.firstBar + 41), y};
        for (const Move& move : kMoves) {
            if (container.crosshairShown)
                container.OnLButtonDown(from.x, from.y);
            container.OnMouseMove(from.x, from.y);
            if (move.crosshair)
                container.OnLButtonDown(from.x, from.y);
            const std::string outside = ChangedOutsideInvalidated([&] { move.move(container, to); });
            EXPECT_EQ(outside, "") << "height " << height << ", " << move.name;
        }
    }
}

}  // namespace
