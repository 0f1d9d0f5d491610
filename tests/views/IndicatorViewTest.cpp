// The indicator views: the router's ownership of the providers, the legend,
// the chart window's indicator operations and the BOLL overlay on the
// K-line and time-share pages.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ChartFakes.h"
#include "HighlightParts.h"
#include "PaintedPixels.h"
#include "core/MarketDataModel.h"
#include "foundation/Clock.h"
#include "views/chart/CAnalysisVirtualView.h"
#include "views/chart/CKChartVirtualView.h"
#include "views/chart/CTimeChartVirtualView.h"
#include "views/chart/CommodityPages.h"
#include "views/providers/IndicatorProviderFactory.h"

namespace {

using Views::VirtualViews::CAnalysisViewDataRouter;
using Views::VirtualViews::CAnalysisVirtualView;
using Views::VirtualViews::DataProviders::CAnalysisDataProvider;

// 2026-12-14 00:00 UTC, a Monday.
constexpr int64_t kMonday = 1'797'206'400;
// A line's value at a bar where it has nothing to show; the legend test expects an empty text for
// it.
constexpr double kNoValue = 1e20;

// Satisfies the provider base class, which wants a source of bars; TableProvider takes its values
// from the table and never from here.
class NoBars : public Views::Indicators::BarSource {
public:
    int BarCount() const override { return 0; }
    void CopyBars(std::vector<Views::Indicators::PriceBar>& bars) const override { bars.clear(); }
};

// Fixed lines; counts its destruction and its calculations.
class TableProvider : public CAnalysisDataProvider {
public:
    // Takes one inner vector and one kind for each line. The counter behind destroyed belongs to
    // the caller and must outlive the provider, whose destructor writes to it; without one,
    // destruction goes uncounted.
    TableProvider(std::vector<std::vector<double>> table, std::vector<int> kinds, int* destroyed = nullptr)
        : CAnalysisDataProvider(noBars), lines(std::move(table)), destroyed_(destroyed)
    {
        lineKinds = std::move(kinds);
        baseline = kNoValue;
        title = L"T(1)";
    }
    ~TableProvider() override
    {
        if (destroyed_)
            ++*destroyed_;
    }
    // Leaves the lines as they are, so a test sees exactly the values it put in and can tell from
    // the two counters which of the calls reached the provider.
    void Calculate() override { ++calculations; }
    void Recalculate() override { ++recalculations; }
    // Both accessors use at(), so a view asking for a line or a bar outside the table raises an
    // exception instead of reading past the end.
    int GetCount(int line) override { return static_cast<int>(lines.at(static_cast<size_t>(line)).size()); }
    double GetValue(int line, int index) override { return lines.at(static_cast<size_t>(line)).at(static_cast<size_t>(index)); }
    void GetLegend(int, std::wstring& format, COLORREF& colour) override
    {
        // The view puts the line's value through this format: 1 becomes V:1.00.
        format = L"V:%.02f";
        colour = 0;
    }
    // MarkedSticks overrides this where a test has to recognise the drawing by its colour.
    HPEN GetPen(int, int) override { return nullptr; }

    // Public so that a test can append values after handing the provider over, as an update of the
    // bars would.
    std::vector<std::vector<double>> lines;
    int calculations = 0;
    int recalculations = 0;

private:
    NoBars noBars;
    int* destroyed_;
};

// ---- the router

class RouterTest : public ::testing::Test {
protected:
    // One line of two values that reports its deletion to the fixture's counter.
    std::unique_ptr<TableProvider> Provider() { return std::make_unique<TableProvider>(std::vector<std::vector<double>>{{1, 2}}, std::vector<int>{2}, &destroyed); }

    // Declared before the router: members are destroyed in reverse order, so the counter is still
    // there when the router takes its remaining providers down.
    int destroyed = 0;
    CAnalysisViewDataRouter<CAnalysisVirtualView> router;
    // The views are built with the router's address as their lookup, so they follow it here and go
    // before it.
    CAnalysisVirtualView first{&router};
    CAnalysisVirtualView second{&router};
};

TEST_F(RouterTest, ANewProviderForAKnownViewDeletesTheOldOne)
{
    auto provider = Provider();
    // The raw pointer is taken before the move, so that it can be compared with what the router
    // holds afterwards.
    TableProvider* kept = provider.get();
    EXPECT_TRUE(router.SetProvider(&first, Provider()));
    EXPECT_TRUE(router.SetProvider(&first, std::move(provider)));
    // Exactly one deletion: the second call freed the first provider and left its own alive.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(router.ProviderOf(&first), kept);
    EXPECT_EQ(router.Size(), 1u);
}

TEST_F(RouterTest, RemoveViewAndClearDeleteTheProviders)
{
    router.SetProvider(&first, Provider());
    router.SetProvider(&second, Provider());
    router.RemoveView(&first);
    // The second removal finds nothing and must not fail or count again; destroyed stays at 1.
    router.RemoveView(&first);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(router.ProviderOf(&first), nullptr);
    router.Clear();
    // One deletion from RemoveView and one from Clear, which had only the second view's provider
    // left.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(router.Size(), 0u);
}

TEST_F(RouterTest, CalculateAllRescalesAndRecalculateAllRefreshes)
{
    auto provider = Provider();
    TableProvider* lines = provider.get();
    router.SetProvider(&first, std::move(provider));
    router.CalculateAll();
    EXPECT_EQ(lines->calculations, 1);
    // The view's count comes from its line of two values.
    EXPECT_EQ(first.maxCount, 2);
    // The provider's own Recalculate changes nothing, so the new bars are appended by hand through
    // the raw pointer before the router is told to refresh.
    lines->lines[0].push_back(9);
    lines->lines[0].push_back(7);
    // The range after an update covers the bars in view: 9 and 7.
    first.firstBar = 2;
    // Five bars from bar 2 reach past the four there are, so the range must stop at the last one.
    // Bars 0 and 1, with 1 and 2, lie before the view; counting them would pull the low down to 1.
    first.visibleBars = 5;
    router.RecalculateAll();
    EXPECT_EQ(lines->recalculations, 1);
    EXPECT_EQ(first.maxCount, 4);
    EXPECT_DOUBLE_EQ(first.range.high, 9);
    EXPECT_DOUBLE_EQ(first.range.low, 7);
}

// A line without a value at the bar (none there, not a number) shows none
// in the legend, whatever it showed before; the break of a broken line keeps
// the text it had.
TEST_F(RouterTest, TheLegendShowsNoValueForALineMissingOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The longest line has three values, so there are three bars. The second line has two and is
    // aligned to the newest bar: 5 belongs to bar 1, 6 to bar 2, and bar 0 has none. Kind 4 is the
    // broken line, whose gap at bar 1 is treated differently from the NaN in the third line.
    router.SetProvider(&first, std::make_unique<TableProvider>(
                                   std::vector<std::vector<double>>{{1, kNoValue, 3}, {5, 6}, {7, nan, 9}},
                                   std::vector<int>{4, 2, 2}));
    first.Rescale();
    // Bars outside 0 to 2 are refused on either side.
    EXPECT_FALSE(first.UpdateLegend(-1));
    EXPECT_FALSE(first.UpdateLegend(3));
    // The order matters, because the texts carry over from step to step. Bar 1 comes right after
    // bar 2, so the broken line must still read V:3.00 there, while the third line must lose its
    // V:9.00. The last step goes back to bar 0 to see the second line's V:6.00 cleared as well.
    const struct {
        int bar;
        std::vector<std::wstring> legends;
    } steps[] = {
        {0, {L"V:1.00", L"", L"V:7.00"}},
        {2, {L"V:3.00", L"V:6.00", L"V:9.00"}},
        {1, {L"V:3.00", L"V:5.00", L""}},
        {2, {L"V:3.00", L"V:6.00", L"V:9.00"}},
        {0, {L"V:1.00", L"", L"V:7.00"}},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(first.UpdateLegend(step.bar));
        EXPECT_EQ(first.legendTexts, step.legends) << "bar " << step.bar;
    }
}

// ---- the chart window's operations

class IndicatorPagesTest : public ::testing::Test {
protected:
    IndicatorPagesTest()
    {
        // 36000 seconds after midnight is 10:00.
        model.serverClock.Synchronise(kMonday + 36000);
        model.currentCommodity.code = L"200003";
        model.currentCommodity.name = L"青花瓷瓶";
        container.owner = &pages;
        // The width and height that the rectangles checked below follow from.
        container.SetClientSize(1000, 620);
    }
    // Daily bars rising by one a day, highs two above the close; zigzag:
    // closes 10 and 30 by turns, the bands far outside the candles.
    void OpenOnTheDailyPage(int count, bool zigzag = false)
    {
        // A day in seconds. The bars and the answered flag are in the model before SwitchMode, so
        // the page finds its data when it opens.
        model.currentCommodity.barPeriod = 86400;
        for (int i = 0; i < count; ++i) {
            Core::KLineBar bar;
            // Oldest first, a day apart. With 80 bars the last one, i = 79, lies on the day before
            // kMonday at 54000 seconds, which is 15:00.
            bar.time = kMonday - (count - i) * 86400 + 54000;
            // Without zigzag the closes of 80 bars run from 10 to 89.
            bar.close = zigzag ? (i % 2 ? 30 : 10) : 10 + i;
            bar.open = bar.low = bar.close - 1;
            bar.high = bar.close + 2;
            bar.volume = 100;
            model.currentCommodity.bars[bar.time] = bar;
        }
        model.currentCommodity.barsAnswered = CommodityDataKind::LongBars;
        pages.SwitchMode(1);
    }
    // The cast is unchecked: it holds because the overlays in these tests are CAnalysisVirtualView
    // or derived from it. A chart without an overlay gives null.
    Views::VirtualViews::CAnalysisVirtualView* Overlay(Views::VirtualViews::CChartVirtualView* host)
    {
        return static_cast<CAnalysisVirtualView*>(host->overlay.get());
    }
    // Paints the view on a memory bitmap.
    void Paint(Views::VirtualViews::CChartVirtualView* view)
    {
        // Drawing also brings the view's price range up to date, which is why tests paint before
        // they read range. The old bitmap is selected back before the new one is deleted, since
        // GDI does not delete a bitmap that is still selected into a device context.
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 1000, 620);
        HGDIOBJ previous = ::SelectObject(dc, bitmap);
        view->Draw(dc, view->rect);
        ::SelectObject(dc, previous);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        ::ReleaseDC(nullptr, screen);
    }

    // Declared first, so the clock stands still before the model is built and until everything
    // below is destroyed.
    pando::Utility::ScopedClockPin pin{1'000'000, kMonday};
    Core::MarketDataModel model;
    ChartTesting::RecordingSurface surface;
    Views::ChartContainerState container{surface};
    ChartTesting::HighlightParts parts;
    // Built on the model, the container and the parts, so it comes after them and is destroyed
    // before them.
    Views::CommodityPages pages{model, container, parts};
};

TEST_F(IndicatorPagesTest, ASecondIndicatorReplacesTheFirstInOneView)
{
    OpenOnTheDailyPage(80);
    EXPECT_EQ(pages.CreateIndicator(1), 1);
    ASSERT_EQ(pages.IndicatorViews().size(), 1u);
    CAnalysisVirtualView* view = pages.IndicatorViews().front();
    // The K-line chart, one view between, and the new indicator at the bottom.
    ASSERT_EQ(container.Views().size(), 3u);
    EXPECT_EQ(container.Views()[2].get(), view);
    EXPECT_EQ(view->title, L"MACD(12,26,9)");
    EXPECT_TRUE(view->symmetric);
    // The highlighted part is 8192 plus the kind of the indicator: 8193 here, 8194 for kind 2,
    // 8195 for kind 3.
    EXPECT_EQ(parts.highlighted, std::set<int>{8193});
    // 620 pixels less the time axis: 300, 150 and 150.
    EXPECT_EQ(container.Views()[0]->rect.bottom, 300);
    EXPECT_EQ(container.Views()[1]->rect.bottom, 450);
    EXPECT_EQ(view->rect.bottom, 600);

    EXPECT_EQ(pages.CreateIndicator(2), 1);
    EXPECT_EQ(pages.IndicatorViews().size(), 1u);
    // The very same view object: only its provider changed, which is also why the count of
    // providers stays at 1 below.
    EXPECT_EQ(pages.IndicatorViews().front(), view);
    EXPECT_EQ(container.Views().size(), 3u);
    EXPECT_EQ(view->title.substr(0, 3), L"KDJ");
    EXPECT_EQ(parts.highlighted, std::set<int>{8194});
    EXPECT_EQ(pages.selectedIndicator, 2);
    EXPECT_EQ(pages.Size(), 1u);
}

TEST_F(IndicatorPagesTest, BollTwiceTogglesTheOverlay)
{
    OpenOnTheDailyPage(80);
    // Kept across both calls, as the overlay is attached to this chart and not to a view of its
    // own.
    Views::VirtualViews::CChartVirtualView* kLine = pages.KLineView();
    EXPECT_EQ(pages.CreateIndicator(3), 1);
    ASSERT_NE(Overlay(kLine), nullptr);
    EXPECT_EQ(Overlay(kLine)->title, L"BOLL(20,2)");
    EXPECT_EQ(pages.overlayIndicator, 3);
    EXPECT_EQ(parts.highlighted, std::set<int>{8195});
    // The overlay is not listed among the indicator views and adds none to the container.
    EXPECT_TRUE(pages.IndicatorViews().empty());
    EXPECT_EQ(container.Views().size(), 2u);

    EXPECT_EQ(pages.CreateIndicator(3), 1);
    EXPECT_EQ(Overlay(kLine), nullptr);
    // 0 means no overlay.
    EXPECT_EQ(pages.overlayIndicator, 0);
    EXPECT_TRUE(parts.highlighted.empty());
    // Switching the overlay off drops its provider too, not just the view.
    EXPECT_EQ(pages.Size(), 0u);
}

TEST_F(IndicatorPagesTest, TheTimeSharePageDropsTheOverlayAndTheHighlights)
{
    OpenOnTheDailyPage(80);
    // An overlay and an indicator view together, so that the switch has both kinds to clean up.
    pages.CreateIndicator(3);
    pages.CreateIndicator(1);
    pages.SwitchMode(0);
    EXPECT_EQ(pages.overlayIndicator, 0);
    EXPECT_TRUE(parts.highlighted.empty());
    EXPECT_TRUE(pages.IndicatorViews().empty());
    // Nothing may stay registered for views that are gone.
    EXPECT_EQ(pages.Size(), 0u);
    EXPECT_EQ(container.Views().size(), 1u);
}

TEST_F(IndicatorPagesTest, KindsOutsideTheIndicatorsAreIgnored)
{
    OpenOnTheDailyPage(80);
    // 0 and 10 are refused with 0, where an accepted kind returns 1, and views, providers and
    // highlights stay as they were.
    EXPECT_EQ(pages.CreateIndicator(0), 0);
    EXPECT_EQ(pages.CreateIndicator(10), 0);
    EXPECT_TRUE(pages.IndicatorViews().empty());
    EXPECT_EQ(pages.Size(), 0u);
    EXPECT_TRUE(parts.highlighted.empty());
}

TEST_F(IndicatorPagesTest, AnIndicatorOnTheTimeSharePageKeepsALabelColumnAndMinuteSlots)
{
    pages.SwitchMode(0);
    EXPECT_EQ(pages.CreateIndicator(1), 1);
    ASSERT_EQ(pages.IndicatorViews().size(), 1u);
    CAnalysisVirtualView* view = pages.IndicatorViews().front();
    EXPECT_TRUE(view->leftLabelColumn);
    // The label column takes 90 pixels from the left of the plot.
    EXPECT_EQ(view->plotRect.left, view->rect.left + 90);
    // A slot of the time-share chart spans 30 minutes, and the indicator gets one place for each
    // minute.
    EXPECT_EQ(view->fixedSlots, pages.TimeShareView()->slots * 30);
}

// An overlay that writes down where its host maps a value.
class FrameSpy : public CAnalysisVirtualView {
public:
    // probe is the price whose position is recorded when the host draws the overlay.
    FrameSpy(const Views::VirtualViews::AnalysisProviderLookup* lookup, double probe)
        : CAnalysisVirtualView(lookup), probe_(probe)
    {
    }
    void DrawOverlay(HDC dc, const RECT& clip, const Views::VirtualViews::OverlayFrame& frame) override
    {
        // Asks the host's own mapping, with -1 if the frame brings none, and then leaves the
        // drawing to the base class.
        probeY = frame.y ? frame.y(probe_) : -1;
        CAnalysisVirtualView::DrawOverlay(dc, clip, frame);
    }
    int probeY = -1;

private:
    double probe_;
};

TEST_F(IndicatorPagesTest, TheOverlayWidensTheCandlesScaleAndDrawsThroughIt)
{
    OpenOnTheDailyPage(80);
    Views::VirtualViews::CKChartVirtualView* kLine = pages.KLineView();
    Paint(kLine);
    // The range of the candles alone, kept for comparison once the overlay has widened it.
    const Views::PriceRange without = kLine->range;
    // A copy, so it stays valid through the repaint. This bar closes at 50 and its high is 52.
    const Core::KLineBar bar = kLine->bars.Bars()[40];
    std::vector<double> values(80, 20.0);
    // 500 and 1 both lie outside the candles' own range, whose lowest low is 9, so each end of the
    // new range can only come from the overlay.
    values[40] = 500.0;
    values[41] = 1.0;
    values[79] = -300.0;  // not visible: the range takes only the bars shown
    auto spy = std::make_unique<FrameSpy>(&pages, bar.high);
    FrameSpy* overlay = spy.get();
    // The provider is registered with pages under the overlay's address, because pages is the
    // lookup the spy was built with.
    pages.SetProvider(overlay, std::make_unique<TableProvider>(std::vector<std::vector<double>>{values}, std::vector<int>{2}));
    // Lets the view take in its provider's line before the chart draws it.
    overlay->Rescale();
    kLine->overlay = std::move(spy);
    // 79 slots fill the plot: the last bar is not shown.
    container.SetClientSize(79 * 11 + Views::ChartContainerState::kValueColumnWidth, 620);
    // The value at bar 79 is hidden only if exactly 79 of the 80 bars fit, so the test stops here
    // otherwise.
    ASSERT_EQ(kLine->visibleBars, 79);
    // Starts the view at the oldest bar, in the container and the chart alike: bars 0 to 78 show
    // and the -300 at bar 79 stays out.
    container.firstBar = 0;
    kLine->firstBar = 0;
    Paint(kLine);
    EXPECT_DOUBLE_EQ(kLine->range.low, 1.0);
    EXPECT_DOUBLE_EQ(kLine->range.high, 500.0);
    EXPECT_NE(kLine->range.high, without.high);
    // The overlay places the price where the chart does with the widened range; mapped through the
    // old range the two would differ.
    EXPECT_EQ(overlay->probeY, kLine->Geometry().PriceY(bar.high, kLine->range));
}

// Writes down where the host puts the slot of a bar.
class SlotSpy : public CAnalysisVirtualView {
public:
    // bar is an index into the provider's line, not a slot on the screen.
    SlotSpy(const Views::VirtualViews::AnalysisProviderLookup* lookup, int bar) : CAnalysisVirtualView(lookup), bar_(bar) {}
    void DrawOverlay(HDC, const RECT&, const Views::VirtualViews::OverlayFrame& frame) override
    {
        // Subtracting the frame's first bar turns the bar index into a slot of the view. Nothing
        // is drawn, as the base class is not called.
        slotCentre = Views::Analysis::SlotAt(bar_ - frame.firstBar, frame.plotLeft, frame.plotTop, frame.plotWidth,
                                             frame.bottom, frame.visibleBars, frame.bodyWidth)
                         .centreX;
    }
    // Stays at -1 if the host never draws the overlay.
    int slotCentre = -1;

private:
    int bar_;
};

TEST_F(IndicatorPagesTest, OnTheTimeSharePageAMinutesBarLiesUnderThatMinute)
{
    pages.SwitchMode(0);
    Views::VirtualViews::CTimeChartVirtualView* timeShare = pages.TimeShareView();
    ASSERT_NE(timeShare, nullptr);
    ASSERT_GT(timeShare->slots, 0);
    timeShare->refPrice = 10.0;
    const int minute = 200;  // the 201st minute of the sessions
    auto spy = std::make_unique<SlotSpy>(&pages, minute);
    SlotSpy* overlay = spy.get();
    // 300 values, one for each minute, so the bar at index 200 exists.
    pages.SetProvider(overlay, std::make_unique<TableProvider>(std::vector<std::vector<double>>{std::vector<double>(300, 10.0)},
                                                               std::vector<int>{2}));
    overlay->Rescale();
    timeShare->overlay = std::move(spy);
    timeShare->Layout();
    Paint(timeShare);
    // A slot covers 30 minutes.
    const float pixelsPerMinute = timeShare->pixelsPerSlot / 30.0f;
    // The minute's end on the time axis, less half a minute.
    int64_t start = 0;
    // Counts the minutes down through the sessions, since the breaks between them are not on the
    // axis. If the first session had 120 minutes, minute 200 would be number 80 of the next.
    int left = minute;
    for (const auto& session : timeShare->sessions) {
        const int length = static_cast<int>((session.end - session.start) / 60);
        if (left < length) {
            start = session.start + left * 60;
            break;
        }
        left -= length;
    }
    const int minuteX = timeShare->TimeToX(start + 60);
    // A bar is centred half a minute to the left of its minute's end. One minute's width and a
    // pixel are allowed for rounding.
    EXPECT_NEAR(overlay->slotCentre, minuteX - pixelsPerMinute / 2, pixelsPerMinute + 1.0f);
    // Drops the provider while the overlay that serves as its key still exists.
    pages.RemoveView(overlay);
}

// Sticks whose pen tells the bar: red is the bar index.
class MarkedSticks : public TableProvider {
public:
    // Kind 1 is the one drawn as sticks.
    explicit MarkedSticks(std::vector<double> values) : TableProvider({std::move(values)}, {1}) {}
    // The pens belong to the provider, so they must not be used after it is gone.
    ~MarkedSticks() override
    {
        for (HPEN pen : pens_)
            ::DeleteObject(pen);
    }
    HPEN GetPen(int, int bar) override
    {
        // Pens are made in index order up to the bar asked for, so pens_[n] carries the mark of
        // bar n whichever bar is asked for first.
        while (static_cast<int>(pens_.size()) <= bar)
            pens_.push_back(::CreatePen(PS_SOLID, 1, Marker(static_cast<int>(pens_.size()))));
        return pens_[static_cast<size_t>(bar)];
    }
    // Red holds eight bits, so marks are distinct for bars 0 to 255 only. Green and blue are the
    // same for each mark and tell it from the rest of the picture.
    static COLORREF Marker(int bar) { return RGB(bar, 0x29, 0xB7); }

private:
    std::vector<HPEN> pens_;
};

// The columns of pixels each marked bar was drawn in: bar to [first, last].
std::map<int, std::pair<int, int>> MarkedColumns(Views::VirtualViews::CChartVirtualView& view, int width, int height)
{
    const std::vector<uint32_t> pixels = Views::Testing::PaintedPixels(view, width, height);
    std::map<int, std::pair<int, int>> columns;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            // The pixels have red in the third byte, then green and blue: bar 5 is 0x0529B7, whose
            // low half is the fixed 0x29B7.
            if ((pixel & 0xFFFF) != 0x29B7)
                continue;
            const int bar = static_cast<int>((pixel >> 16) & 0xFF);
            // emplace leaves an existing entry alone, so the first pixel of a bar opens the span
            // at [x, x] and later ones widen it.
            auto [found, added] = columns.emplace(bar, std::make_pair(x, x));
            found->second.first = std::min(found->second.first, x);
            found->second.second = std::max(found->second.second, x);
        }
    }
    return columns;
}

// The day before ends at 16:00; today the first trade came at 09:33,
// 10:00 to 10:05 were quiet and trading went on after the midday break.
// Each bar of today is drawn, in the band under the chart and in the bands
// over the prices, inside the slot where the price line draws its minute:
// between the x of the minute's start and of its end (the bar's key). The
// day before's bars are not drawn.
TEST_F(IndicatorPagesTest, OnTheTimeSharePageEachBarIsDrawnInTheSlotOfItsMinute)
{
    pages.SwitchMode(0);
    Views::VirtualViews::CTimeChartVirtualView* timeShare = pages.TimeShareView();
    ASSERT_NE(timeShare, nullptr);
    Core::CommodityData& data = model.currentCommodity;
    // The keys below are a minute's end each, which holds only for one-minute bars.
    ASSERT_EQ(data.barPeriod, 60u);
    data.detail.prevClose = 10.0;
    std::vector<int64_t> keys;
    // Five bars, 15:56 to 16:00, on the day before.
    for (int64_t end = 57360; end <= 57600; end += 60)
        keys.push_back(kMonday - 86400 + end);
    const int yesterday = static_cast<int>(keys.size());
    // 27 bars without a gap, 09:34 to 10:00.
    for (int64_t end = 34440; end <= 36000; end += 60)
        keys.push_back(kMonday + end);
    // Ten bars, 10:06 to 10:15, after the quiet minutes.
    for (int64_t end = 36360; end <= 36900; end += 60)
        keys.push_back(kMonday + end);
    // Every second minute from 13:01 to 13:09, so five bars with gaps between them. A bar placed
    // by its index rather than by its time would drift away from its minute.
    for (int64_t end = 46860; end <= 47400; end += 120)
        keys.push_back(kMonday + end);
    // More bars than this would repeat a mark.
    ASSERT_LT(keys.size(), 256u);
    std::vector<double> values;
    for (int64_t key : keys) {
        Core::KLineBar bar;
        bar.time = key - 30;  // inside the minute; the model keys it at the minute's end
        bar.open = bar.high = bar.low = bar.close = 10.0;
        data.PutBar(bar);
        values.push_back(10.2 + static_cast<double>(values.size() % 4) * 0.1);
    }
    // Confirms that PutBar filed each bar under a key of its own and the last one under the
    // expected minute. Otherwise the index of a value would no longer be the index of its bar.
    ASSERT_EQ(data.bars.size(), keys.size());
    ASSERT_EQ(data.bars.rbegin()->first, keys.back());
    // These two calls take a finished provider, which lets the marked sticks in where
    // CreateIndicator would choose its own.
    pages.AddIndicatorView(1, std::make_unique<MarkedSticks>(values));
    pages.ToggleOverlay(0, 3, std::make_unique<MarkedSticks>(values));
    timeShare->Reset();
    ASSERT_EQ(pages.IndicatorViews().size(), 1u);
    ASSERT_NE(timeShare->overlay, nullptr);

    const struct {
        const char* name;
        Views::VirtualViews::CChartVirtualView* view;
    } drawings[] = {{"band", pages.IndicatorViews().front()}, {"overlay", timeShare}};
    for (const auto& drawing : drawings) {
        const std::map<int, std::pair<int, int>> columns = MarkedColumns(*drawing.view, 1000, 620);
        for (int bar = 0; bar < static_cast<int>(keys.size()); ++bar) {
            if (bar < yesterday) {
                // A bar of the day before must leave no pixel at all.
                EXPECT_EQ(columns.count(bar), 0u) << drawing.name << " bar " << bar;
                continue;
            }
            const auto found = columns.find(bar);
            ASSERT_NE(found, columns.end()) << drawing.name << " bar " << bar;
            const int64_t end = keys[static_cast<size_t>(bar)] - kMonday;
            // For the first bar of today, keyed 34440, the columns must lie between the x of 34380
            // and that of 34440.
            EXPECT_GE(found->second.first, timeShare->TimeToX(end - 60)) << drawing.name << " bar " << bar;
            EXPECT_LE(found->second.second, timeShare->TimeToX(end)) << drawing.name << " bar " << bar;
        }
        // 47 bars less 5 leave 42 marks; a higher count would mean a mark that belongs to no bar.
        EXPECT_EQ(columns.size(), keys.size() - static_cast<size_t>(yesterday)) << drawing.name;
    }
}

// Trades in the seconds that end the sessions (11:30:00, 16:00:00) open bars
// keyed a minute past each end: each shares the slot of its session's last
// minute with the bar of that minute, and the slot's legend shows the
// newer of the two.
TEST_F(IndicatorPagesTest, OnTheTimeSharePageABarOpenedAtASessionsEndTakesItsLastSlot)
{
    pages.SwitchMode(0);
    Views::VirtualViews::CTimeChartVirtualView* timeShare = pages.TimeShareView();
    ASSERT_NE(timeShare, nullptr);
    Core::CommodityData& data = model.currentCommodity;
    data.detail.prevClose = 10.0;
    // 11:28 to 11:31 and 15:59 to 16:01, as seconds of the day. The entries 41460 and 57660 lie
    // one minute past the end of their session.
    const std::vector<int64_t> ends = {41280, 41340, 41400, 41460, 57540, 57600, 57660};
    std::vector<double> values;
    // As the server's one-minute bars key them.
    for (int64_t end : ends) {
        Core::KLineBar bar;
        bar.time = kMonday + end - 60;
        bar.open = bar.high = bar.low = bar.close = 10.0;
        // Written straight into the map, so the key past the session's end is kept just as given.
        data.bars[kMonday + end] = bar;
        values.push_back(10.2 + static_cast<double>(values.size()) * 0.05);
    }
    pages.AddIndicatorView(1, std::make_unique<MarkedSticks>(values));
    timeShare->Reset();
    ASSERT_EQ(pages.IndicatorViews().size(), 1u);

    const std::map<int, std::pair<int, int>> columns = MarkedColumns(*pages.IndicatorViews().front(), 1000, 620);
    const int morningEnd = 3, afternoonEnd = 6;  // the bars keyed 11:31 and 16:01
    for (int bar : {morningEnd, afternoonEnd}) {
        const auto found = columns.find(bar);
        ASSERT_NE(found, columns.end()) << "bar " << bar;
        // Clamping takes 41460 back to 41400, which is the entry before it in ends, and 57660 back
        // to 57600 likewise.
        const int64_t end = timeShare->ClampToSessions(ends[static_cast<size_t>(bar)]);
        ASSERT_EQ(end, ends[static_cast<size_t>(bar) - 1]);
        EXPECT_GE(found->second.first, timeShare->TimeToX(end - 60)) << "bar " << bar;
        EXPECT_LE(found->second.second, timeShare->TimeToX(end)) << "bar " << bar;
    }
    // No bar, the late ones included, may reach beyond the end of the last session.
    for (const auto& [bar, span] : columns)
        EXPECT_LE(span.second, timeShare->TimeToX(57600)) << "bar " << bar;

    const float pixelsPerMinute = timeShare->pixelsPerSlot / 30.0f;
    // 11:29 has a single bar, 1. The slot of 11:30 holds bars 2 and 3, and that of 16:00 holds
    // bars 5 and 6; the higher index is the newer bar.
    const struct {
        int64_t end;
        int bar;
    } legends[] = {{41340, 1}, {41400, morningEnd}, {57600, afternoonEnd}};
    for (const auto& legend : legends) {
        // The middle of the minute, half a minute left of its end, so that rounding does not land
        // in a neighbouring slot.
        const int x = static_cast<int>(static_cast<float>(timeShare->TimeToX(legend.end)) - pixelsPerMinute / 2);
        EXPECT_EQ(pages.LegendBarAt(x, 0), legend.bar) << legend.end;
    }
}

TEST_F(IndicatorPagesTest, BandsWithoutValuesLeaveTheCandlesScaleAlone)
{
    // 15 bars are fewer than the 20 that BOLL needs, so no bar has a band.
    OpenOnTheDailyPage(15);
    Paint(pages.KLineView());
    const Views::PriceRange without = pages.KLineView()->range;
    pages.CreateIndicator(3);
    ASSERT_NE(Overlay(pages.KLineView()), nullptr);
    Paint(pages.KLineView());
    // The marker for a missing value is 1e20; taken as a price it would flatten the candles.
    EXPECT_DOUBLE_EQ(pages.KLineView()->range.low, without.low);
    EXPECT_DOUBLE_EQ(pages.KLineView()->range.high, without.high);
}

}  // namespace
