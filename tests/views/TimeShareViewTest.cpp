// The time-share chart: its axis by sessions, its lines through the day's
// minutes, its labels, and its painting through a paint rectangle.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <limits>
#include <string>
#include <vector>

#include "core/MarketDataModel.h"
#include "foundation/Clock.h"
#include "ui/CColorTable.h"
#include "ui/DrawingHelpers.h"
#include "views/chart/CTimeChartVirtualView.h"
#include "views/chart/TimeShareGeometry.h"
#include "PaintedPixels.h"

namespace {

using Views::TimeShare::TimeAxis;
using Views::VirtualViews::CTimeChartVirtualView;

// 2026-12-14, a Monday, 00:00 UTC.
constexpr int64_t kMonday = 1'797'206'400;
constexpr int64_t kMondayDate = 20261214;

Core::MinutePoint Minute(int64_t time, double price, double average = 10.0, uint32_t volume = 10)
{
    return Core::MinutePoint{time, price, average, volume};
}

// A model with the server clock at the time of day and a 1000 by 600 view
// over it.
class TimeShareViewTest : public ::testing::Test {
protected:
    void StartAt(int64_t secondOfDay)
    {
        model.serverClock.Synchronise(kMonday + secondOfDay);
        view.RebuildToday();
        view.rect = RECT{0, 0, 1000, 600};
        view.Layout();
    }
    void Load(std::vector<Core::MinutePoint> minutes, double previousClose = 10.0)
    {
        model.currentCommodity.minutes = std::move(minutes);
        model.currentCommodity.detail.prevClose = previousClose;
        view.Reset();
    }
    int Y(double price) const
    {
        const auto line = view.PriceLine();
        (void)line;
        const int rowHeight = (view.priceRect.bottom - 20) / view.priceRows;
        const int gridTop = view.priceRect.bottom - view.priceRows * rowHeight;
        const int mid = (view.priceRect.bottom + gridTop) / 2;
        return static_cast<int>(mid - (price - view.refPrice) / (2 * view.maxDeviation / (view.priceRows * rowHeight)));
    }

    pando::Utility::ScopedClockPin pin{1'000'000, kMonday};
    Core::MarketDataModel model;
    CTimeChartVirtualView view{&model};
};

TEST_F(TimeShareViewTest, SlotsOfEightyFivePixelsInAThousandPixelView)
{
    StartAt(36000);
    EXPECT_EQ(view.slots, 10);
    EXPECT_FLOAT_EQ(view.pixelsPerSlot, 85.0f);
    EXPECT_EQ(view.today, kMondayDate);

    EXPECT_EQ(view.TimeToX(34200), 90);
    EXPECT_EQ(view.TimeToX(36000), 175);
    EXPECT_EQ(view.TimeToX(41400), 430);
    EXPECT_EQ(view.TimeToX(46800), 430);
    EXPECT_EQ(view.TimeToX(57600), 90 + 850);
    EXPECT_EQ(view.TimeToX(60000), 940);
    EXPECT_EQ(view.TimeToX(30000), 940);

    EXPECT_EQ(view.XToTime(90), 0);
    EXPECT_EQ(view.XToTime(175), 36000);
    EXPECT_EQ(view.XToTime(515), 48600);
    EXPECT_EQ(view.XToTime(941), 0);
}

TEST(TimeShareAxis, ClampsToTheEndOfTheLastSessionEndedOrUpToTheFirstStart)
{
    const TimeAxis axis{Views::TimeShare::DefaultSessions(), 85.0f, 90};
    const std::vector<std::pair<int64_t, int64_t>> cases = {
        {0, 34200}, {30000, 34200}, {34199, 34200}, {34200, 34200}, {41400, 41400}, {43000, 41400},
        {46800, 46800}, {50000, 50000}, {57600, 57600}, {61200, 57600}};
    for (const auto& [time, clamped] : cases)
        EXPECT_EQ(axis.ClampToSessions(time), clamped) << time;
}

TEST(TimeShareAxis, LabelsEveryHalfHourAndStopAfterTheLast)
{
    const TimeAxis axis{Views::TimeShare::DefaultSessions(), 85.0f, 90};
    const auto labels = axis.Labels();
    std::vector<std::wstring> texts;
    for (const auto& label : labels)
        texts.push_back(label.text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"09:30", L"10:00", L"10:30", L"11:00", L"11:30", L"13:30", L"14:00",
                                                L"14:30", L"15:00", L"15:30", L"16:00"}));
    EXPECT_EQ(labels[5].x, 90 + 5 * 85);
    EXPECT_EQ(labels.back().x, 940);

    const TimeAxis single{{{34200, 36000}}, 100.0f, 0};
    EXPECT_EQ(single.Labels().size(), 2u);
}

// One slot per session minute across the plot: 300 minutes of 850 / 300
// pixels from x 90, as the indicator lines of the page are drawn.
TEST(TimeShareAxis, MinuteSlotsFromThePlotsLeftEdge)
{
    const TimeAxis axis{Views::TimeShare::DefaultSessions(), 85.0f, 90};
    const std::vector<std::pair<int, int>> cases = {{89, -1}, {90, 0},    {92, 0},    {93, 1},   {176, 30},
                                                    {431, 120}, {939, 299}, {941, -1}, {2000, -1}};
    for (const auto& [x, minute] : cases)
        EXPECT_EQ(axis.MinuteSlotAt(x), minute) << x;
}

// A bar's key is the end of its minute: its slot is that minute's.
TEST(TimeShareAxis, TheSlotOfTheMinuteEndingAtATime)
{
    const TimeAxis axis{Views::TimeShare::DefaultSessions(), 85.0f, 90};
    const std::vector<std::pair<int64_t, int>> cases = {
        {34200, -1}, {34260, 0},   {34290, 1},   {34440, 3},   {41400, 119}, {41460, -1},
        {46800, -1}, {46860, 120}, {50400, 179}, {57600, 299}, {57660, -1},  {0, -1}};
    for (const auto& [time, slot] : cases)
        EXPECT_EQ(axis.MinuteSlotEndingAt(time), slot) << time;
}

TEST(TimeSharePoints, CopiesAreMovedToTheEndOfTheirMinute)
{
    std::vector<Core::MinutePoint> model = {Minute(34200, 10.1), Minute(34260, 10.2)};
    std::vector<Core::MinutePoint> copies;
    EXPECT_EQ(Views::TimeShare::PullPoints(model, 0, copies), 2);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[1].time, 34320);

    model.back().price = 10.5;
    model.back().volume = 99;
    EXPECT_EQ(Views::TimeShare::PullPoints(model, 2, copies), 2);
    EXPECT_EQ(copies.back(), Minute(34320, 10.5, 10.0, 99));

    model.push_back(Minute(34320, 10.4));
    EXPECT_EQ(Views::TimeShare::PullPoints(model, 2, copies), 3);
    EXPECT_EQ(copies.size(), 3u);

    model.resize(1);
    EXPECT_EQ(Views::TimeShare::PullPoints(model, 3, copies), 3);
    EXPECT_EQ(copies.size(), 3u);
}

// A trade in the second that ends a session opens the minute after it: the
// copy stays at the session's end. A trade before the open is drawn at the
// open, not past the close.
TEST(TimeSharePoints, TheMinuteOpenedAtASessionsEndIsKeptAtThatEnd)
{
    const TimeAxis axis{Views::TimeShare::DefaultSessions(), 85.0f, 90};
    const std::vector<std::pair<int64_t, int64_t>> cases = {
        {33900, 34200}, {34080, 34200}, {34140, 34200}, {34200, 34260}, {41340, 41400}, {41400, 41400}, {46800, 46860}, {57540, 57600}, {57600, 57600}};
    for (const auto& [minute, copied] : cases) {
        std::vector<Core::MinutePoint> copies;
        ASSERT_EQ(Views::TimeShare::PullPoints({Minute(minute, 10.1)}, 0, copies, axis), 1);
        EXPECT_EQ(copies.front().time, copied) << minute;
    }
}

TEST_F(TimeShareViewTest, FirstPointAfterTheOpenStartsFlatAtThePreviousClose)
{
    StartAt(36000);
    model.closedDates.insert(kMondayDate);
    Load({Minute(34500, 10.5)});  // 09:35, drawn at 09:36
    const int mid = Y(10.0);
    const int x = view.TimeToX(34560);
    const std::vector<POINT> line = view.PriceLine();
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[0].x, 91);
    EXPECT_EQ(line[0].y, mid);
    EXPECT_EQ(line[1].x, x);
    EXPECT_EQ(line[1].y, mid);
    EXPECT_EQ(line[2].x, x);
    EXPECT_EQ(line[2].y, Y(10.5));
}

TEST_F(TimeShareViewTest, GapsOverTwoMinutesAreFlatStepsAtTheEarlierPrice)
{
    StartAt(36000);
    model.closedDates.insert(kMondayDate);
    Load({Minute(34140, 10.2), Minute(34260, 10.4), Minute(34500, 9.8)});  // 120 s, then 240 s apart
    const std::vector<POINT> line = view.PriceLine();
    ASSERT_EQ(line.size(), 5u);
    EXPECT_EQ(line[2].y, Y(10.4));
    EXPECT_EQ(line[3].x, view.TimeToX(34560));
    EXPECT_EQ(line[3].y, Y(10.4));
    EXPECT_EQ(line[4].y, Y(9.8));
    EXPECT_GT(line[4].y, line[0].y);
}

struct CarryCase {
    const char* name;
    int64_t now;
    bool closed;
    int64_t carriedTo;  // 0: the line stops at the last point
};

class CarryTest : public TimeShareViewTest, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(CarryTest, LinesAreCarriedFlatToThePresentOnATradingDay)
{
    StartAt(GetParam().now);
    if (GetParam().closed)
        model.closedDates.insert(kMondayDate);
    Load({Minute(34200, 10.3), Minute(34260, 10.4)});
    const std::vector<POINT> price = view.PriceLine();
    const std::vector<POINT> average = view.AverageLine();
    if (GetParam().carriedTo == 0) {
        EXPECT_EQ(price.back().x, view.TimeToX(34320));
        EXPECT_EQ(average.size(), 3u);
    } else {
        EXPECT_EQ(price.back().x, view.TimeToX(GetParam().carriedTo));
        EXPECT_EQ(price.back().y, price[price.size() - 2].y);
        EXPECT_EQ(average.back().x, view.TimeToX(GetParam().carriedTo));
    }
}

INSTANTIATE_TEST_SUITE_P(Days, CarryTest,
                         ::testing::Values(CarryCase{"TradingMorning", 37800, false, 37800},
                                           CarryCase{"LunchBreak", 43000, false, 41400},
                                           CarryCase{"AfterTheClose", 61200, false, 57600},
                                           CarryCase{"ClosedDate", 37800, true, 0},
                                           CarryCase{"WithinAMinute", 34350, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeShareViewTest, ScaleIsSymmetricAroundThePreviousClose)
{
    StartAt(36000);
    Load({Minute(34200, 10.3, 10.1, 40), Minute(34260, 9.5, 9.9, 70)});
    EXPECT_DOUBLE_EQ(view.maxDeviation, 0.5);
    EXPECT_EQ(view.maxVolume, 70u);
    Load({});
    EXPECT_DOUBLE_EQ(view.maxDeviation, 0.01);
    EXPECT_EQ(view.maxVolume, 1u);
}

// Points of one time (minutes clamped to the open or to a session's end)
// make one bar of their summed volume, coloured as the newest of them.
TEST(TimeShareVolumes, PointsOfOneTimeMakeOneBarOfTheirSum)
{
    using Views::TimeShare::VolumeBar;
    constexpr uint32_t kMost = std::numeric_limits<uint32_t>::max();
    const struct {
        const char* name;
        std::vector<Core::MinutePoint> points;
        std::vector<VolumeBar> bars;
    } cases[] = {
        {"none", {}, {}},
        {"minutes before the open at the open",
         {Minute(34200, 10.0, 10.0, 5), Minute(34200, 10.2, 10.0, 7), Minute(34260, 10.1, 10.0, 3)},
         {{34200, 12, true}, {34260, 3, false}}},
        {"the newest colours the sum",
         {Minute(41340, 10.0, 10.0, 40), Minute(41400, 10.4, 10.1, 400), Minute(41400, 10.2, 10.1, 10)},
         {{41340, 40, true}, {41400, 410, false}}},
        {"other times each",
         {Minute(41400, 10.4, 10.1, 400), Minute(46800, 10.2, 10.1, 10)},
         {{41400, 400, true}, {46800, 10, false}}},
        {"a sum past the largest count", {Minute(57600, 10.0, 10.0, kMost - 1), Minute(57600, 10.0, 10.0, 5)},
         {{57600, kMost, true}}},
    };
    for (const auto& c : cases) {
        const std::vector<VolumeBar> bars = Views::TimeShare::VolumeBars(c.points);
        ASSERT_EQ(bars.size(), c.bars.size()) << c.name;
        uint32_t tallest = 1;
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_EQ(bars[i].time, c.bars[i].time) << c.name << " " << i;
            EXPECT_EQ(bars[i].volume, c.bars[i].volume) << c.name << " " << i;
            EXPECT_EQ(bars[i].rising, c.bars[i].rising) << c.name << " " << i;
            tallest = std::max(tallest, c.bars[i].volume);
        }
        EXPECT_EQ(Views::TimeShare::ComputeExtents(c.points, 10.0).maxVolume, tallest) << c.name;
    }
}

TEST_F(TimeShareViewTest, PricesThatAreNoNumbersStayOnScreen)
{
    StartAt(36000);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = std::numeric_limits<double>::infinity();
    Load({Minute(34200, 10.5), Minute(34260, nan, nan), Minute(34320, huge, -huge), Minute(34380, 1e300)});
    EXPECT_DOUBLE_EQ(view.maxDeviation, 1e300 - 10);
    for (const POINT& point : view.PriceLine()) {
        EXPECT_GE(point.y, -1'000'000);
        EXPECT_LE(point.y, 1'000'000);
    }
    for (const POINT& point : view.AverageLine())
        EXPECT_LE(std::abs(point.y), 1'000'000);
}

// One frame of ticks may change the newest minute pulled and open further
// minutes: the copy then takes the changed minute again with the new ones.
TEST(TimeSharePoints, AFrameThatExtendsAndOpensMinutesLeavesNoStaleMinute)
{
    const std::vector<Core::MinutePoint> pulled = {Minute(34200, 10.1, 10.0, 5), Minute(34260, 10.2, 10.1, 7)};
    const struct {
        const char* name;
        std::vector<Core::MinutePoint> model;
        std::vector<Core::MinutePoint> copies;
    } cases[] = {
        {"the newest minute changed, one opened",
         {Minute(34200, 10.1, 10.0, 5), Minute(34260, 10.4, 10.2, 9), Minute(34320, 10.5, 10.3, 2)},
         {Minute(34260, 10.1, 10.0, 5), Minute(34320, 10.4, 10.2, 9), Minute(34380, 10.5, 10.3, 2)}},
        {"the newest minute changed, two opened",
         {Minute(34200, 10.1, 10.0, 5), Minute(34260, 9.9, 10.0, 8), Minute(34320, 10.0, 10.0, 1),
          Minute(34380, 10.3, 10.1, 4)},
         {Minute(34260, 10.1, 10.0, 5), Minute(34320, 9.9, 10.0, 8), Minute(34380, 10.0, 10.0, 1),
          Minute(34440, 10.3, 10.1, 4)}},
        {"the newest minute unchanged, one opened",
         {Minute(34200, 10.1, 10.0, 5), Minute(34260, 10.2, 10.1, 7), Minute(34320, 10.6, 10.2, 3)},
         {Minute(34260, 10.1, 10.0, 5), Minute(34320, 10.2, 10.1, 7), Minute(34380, 10.6, 10.2, 3)}},
        {"the newest minute changed, none opened",
         {Minute(34200, 10.1, 10.0, 5), Minute(34260, 10.7, 10.3, 12)},
         {Minute(34260, 10.1, 10.0, 5), Minute(34320, 10.7, 10.3, 12)}},
    };
    for (const auto& c : cases) {
        std::vector<Core::MinutePoint> copies;
        ASSERT_EQ(Views::TimeShare::PullPoints(pulled, 0, copies), 2) << c.name;
        EXPECT_EQ(Views::TimeShare::PullPoints(c.model, 2, copies), static_cast<int>(c.model.size())) << c.name;
        EXPECT_EQ(copies, c.copies) << c.name;
    }
}

TEST(TimeShareLabels, PriceColourAgainstThePreviousClose)
{
    EXPECT_EQ(Views::TimeShare::PriceColourIndex(10.01, 10.0), 5);
    EXPECT_EQ(Views::TimeShare::PriceColourIndex(10.000001, 10.0), 11);
    EXPECT_EQ(Views::TimeShare::PriceColourIndex(9.99, 10.0), 6);
    EXPECT_DOUBLE_EQ(Views::TimeShare::ChangePercent(11, 10), 10.0);
    EXPECT_DOUBLE_EQ(Views::TimeShare::ChangePercent(11, 0), 0.0);
}

TEST(TimeShareLabels, CursorValuesAndShortAreas)
{
    // 14 rows of 20 px below a 20 px title: the grid's middle is the close.
    const RECT price{0, 0, 940, 300};
    EXPECT_DOUBLE_EQ(*Views::TimeShare::PriceAtY(160, price, 14, 10.0, 1.0), 10.0);
    EXPECT_NEAR(*Views::TimeShare::PriceAtY(20, price, 14, 10.0, 1.0), 11.0, 1e-9);
    EXPECT_FALSE(Views::TimeShare::PriceAtY(5, RECT{0, 0, 940, 25}, 14, 10.0, 1.0));

    // 11 rows of 10 px; a step of 1 below the row height still reads.
    const RECT volume{0, 300, 940, 411};
    EXPECT_EQ(*Views::TimeShare::VolumeAtY(410 - 30, volume, 11, 5), 3);
    EXPECT_EQ(*Views::TimeShare::VolumeAtY(410, volume, 11, 5), 0);
    EXPECT_FALSE(Views::TimeShare::VolumeAtY(305, RECT{0, 300, 940, 305}, 11, 5));
}

// An overlay whose values reach from `low` to `high`.
class BandOverlay : public Views::VirtualViews::CChartVirtualView {
public:
    BandOverlay(double low, double high) : low_(low), high_(high) {}
    void OnAttach() override {}
    void Draw(HDC, const RECT&) override {}
    void Layout() override {}
    bool WidenRange(int, int, double& low, double& high) override
    {
        low = std::min(low, low_);
        high = std::max(high, high_);
        return true;
    }

private:
    double low_, high_;
};

// With bands wider than the prices the grid is labelled on the widened
// scale; the cursor's price label reads the same scale at every grid line.
TEST_F(TimeShareViewTest, TheCursorPriceWithAnOverlayReadsTheWidenedScale)
{
    StartAt(36000);
    Load({Minute(34200, 10.3), Minute(34260, 10.1)});
    const struct {
        const char* name;
        double low, high;
        double maxDeviation;
    } cases[] = {{"above", 9.5, 13.0, 3.0}, {"below", 7.5, 10.2, 2.5}, {"inside the prices", 9.9, 10.1, 0.3}};
    for (const auto& c : cases) {
        view.overlay = std::make_unique<BandOverlay>(c.low, c.high);
        view.Layout();
        const int rowHeight = (view.priceRect.bottom - view.priceRect.top - 20) / view.priceRows;
        const double pricePerPixel = 2 * c.maxDeviation / (view.priceRows * rowHeight);
        for (int t = 0; t <= view.priceRows; ++t) {
            const int y = view.priceRect.bottom - (view.priceRows - t) * rowHeight;
            const double gridPrice = 10.0 + c.maxDeviation - t * (2 * c.maxDeviation / view.priceRows);
            const auto cursor = view.PriceAtY(y);
            ASSERT_TRUE(cursor) << c.name;
            EXPECT_NEAR(*cursor, gridPrice, pricePerPixel) << c.name << " line " << t;
        }
    }
}

TEST_F(TimeShareViewTest, AViewTooShortForAGridDrawsWithoutDividingByZero)
{
    StartAt(36000);
    Load({Minute(34200, 10.3)});
    view.rect = RECT{0, 0, 1000, 12};
    view.Layout();
    HDC screen = ::GetDC(nullptr);
    Utils::MemoryCanvas canvas(screen, 1000, 12);
    ::ReleaseDC(nullptr, screen);
    view.Draw(canvas.dc(), view.rect);
    // The price area (7 pixels) has no room for a grid row: no price is
    // read there, so no label is drawn over the value column.
    EXPECT_FALSE(view.PriceAtY(3));
    view.DrawYCursorLabel(canvas.dc(), POINT{100, 3});
    int labelPixels = 0;
    for (int y = 0; y < 7; ++y)
        for (int x = view.priceRect.right + 5; x < view.priceRect.right + 45; ++x)
            labelPixels += ::GetPixel(canvas.dc(), x, y) == Utils::CColorTable::Color(9);
    EXPECT_EQ(labelPixels, 0);
    // The volume area's one row of 4 pixels still reads a volume.
    const auto volume = Views::TimeShare::VolumeAtY(10, view.volumeRect, view.volumeRows, view.maxVolume);
    ASSERT_TRUE(volume);
    EXPECT_GE(*volume, 0);
    view.DrawYCursorLabel(canvas.dc(), POINT{100, 10});
    EXPECT_EQ(::GetPixel(canvas.dc(), view.priceRect.right + 6, 11), Utils::CColorTable::Color(9));
}

// Paints the view into a canvas of the paint rectangle, shifted as the double
// buffer does, and reads the pixels back in client coordinates.
std::vector<COLORREF> Paint(CTimeChartVirtualView& view, const RECT& area, const RECT& probe)
{
    HDC screen = ::GetDC(nullptr);
    Utils::MemoryCanvas canvas(screen, area.right - area.left, area.bottom - area.top);
    ::ReleaseDC(nullptr, screen);
    ::SetViewportOrgEx(canvas.dc(), -area.left, -area.top, nullptr);
    RECT clip{};
    ::IntersectRect(&clip, &area, &view.rect);
    view.Draw(canvas.dc(), clip);
    ::SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
    std::vector<COLORREF> pixels;
    for (int y = probe.top; y < probe.bottom; y += 3)
        for (int x = probe.left; x < probe.right; x += 3)
            pixels.push_back(::GetPixel(canvas.dc(), x - area.left, y - area.top));
    return pixels;
}

TEST_F(TimeShareViewTest, PaintedThroughAMovedPaintRectangleGivesTheSamePixels)
{
    StartAt(50000);
    std::vector<Core::MinutePoint> minutes;
    for (int i = 0; i < 90; ++i)
        minutes.push_back(Minute(34200 + i * 60, 10.0 + (i % 30) * 0.03, 10.2, 10 + i));
    Load(minutes);
    view.OnAttach();
    const RECT area{250, 60, 700, 380};
    const std::vector<COLORREF> whole = Paint(view, view.rect, area);
    const std::vector<COLORREF> part = Paint(view, area, area);
    ASSERT_EQ(whole.size(), part.size());
    int differing = 0;
    for (size_t i = 0; i < whole.size(); ++i)
        differing += whole[i] != part[i];
    EXPECT_EQ(differing, 0);
    // The fill is there: some pixel under the line is neither background
    // nor grid.
    int filled = 0;
    for (COLORREF pixel : part)
        filled += pixel != Utils::CColorTable::Color(0) && pixel != Utils::CColorTable::Color(1);
    EXPECT_GT(filled, 100);
}

// The view painted on a 32-bit bitmap of its size.
std::vector<uint32_t> PaintedPixels(CTimeChartVirtualView& view)
{
    return Views::Testing::PaintedPixels(view, view.rect.right, view.rect.bottom);
}

struct SessionEndCase {
    const char* name;
    int64_t firstMinute;
    int64_t lastMinute;  // opened by a trade in the session's last second
    int64_t sessionEnd;
    int64_t now;
};

class SessionEndTest : public TimeShareViewTest, public ::testing::WithParamInterface<SessionEndCase> {};

// The day's last trade came in the second that ends a session: the lines,
// the fill and the volume bars end at the session's end; nothing the
// minutes draw lies right of it (the server clock stands in the break or
// after the close, where the lines are carried to that end too).
TEST_P(SessionEndTest, ATradeInASessionsLastSecondIsDrawnAtItsEnd)
{
    const SessionEndCase& c = GetParam();
    StartAt(c.now);
    std::vector<Core::MinutePoint> minutes;
    for (int64_t minute = c.firstMinute; minute <= c.lastMinute; minute += 60)
        minutes.push_back(Minute(minute, 10.0 + static_cast<double>(minute % 7) * 0.05, 10.1, 40));
    Load(minutes);
    view.OnAttach();
    const int endX = view.TimeToX(c.sessionEnd);
    ASSERT_LE(endX, view.priceRect.right);

    for (const auto& line : {view.PriceLine(), view.AverageLine()}) {
        EXPECT_EQ(line.back().x, endX) << c.name;
        for (const POINT& point : line)
            EXPECT_LE(point.x, endX) << c.name;
    }
    ASSERT_EQ(view.points.back().time, c.sessionEnd);

    // What the minutes drew: the painting against the same view without them.
    const std::vector<uint32_t> drawn = PaintedPixels(view);
    view.points.clear();
    const std::vector<uint32_t> bare = PaintedPixels(view);
    const int width = view.rect.right;
    int rightmost = -1;
    for (size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i] != bare[i])
            rightmost = std::max(rightmost, static_cast<int>(i % static_cast<size_t>(width)));
    EXPECT_GT(rightmost, view.TimeToX(c.firstMinute)) << c.name;
    EXPECT_LE(rightmost, endX + 1) << c.name;
}

// A 32-bit bitmap's pixel of a colour.
uint32_t PixelOf(COLORREF colour)
{
    return static_cast<uint32_t>(GetRValue(colour)) << 16 | static_cast<uint32_t>(GetGValue(colour)) << 8 |
           GetBValue(colour);
}

// The pixels of the view's volume area in column x: how many of each colour.
struct ColumnColours {
    int rising = 0;
    int falling = 0;
};
ColumnColours VolumeColumn(const CTimeChartVirtualView& view, const std::vector<uint32_t>& pixels, int x)
{
    const uint32_t rise = PixelOf(Utils::CColorTable::Color(5));
    const uint32_t fall = PixelOf(Utils::CColorTable::Color(7));
    ColumnColours column;
    for (int y = view.volumeRect.top; y < view.volumeRect.bottom; ++y) {
        const uint32_t pixel =
            pixels[static_cast<size_t>(y) * static_cast<size_t>(view.rect.right) + static_cast<size_t>(x)] & 0xFFFFFFu;
        column.rising += pixel == rise;
        column.falling += pixel == fall;
    }
    return column;
}

// Pixels of a volume bar on the view's scale.
int BarHeight(const CTimeChartVirtualView& view, uint32_t volume)
{
    const int rowHeight = (view.volumeRect.bottom - view.volumeRect.top - 1) / view.volumeRows;
    const int step = Views::TimeShare::VolumeStep(view.maxVolume, view.volumeRows);
    return static_cast<int>(static_cast<float>(volume) / (static_cast<float>(step) / static_cast<float>(rowHeight)));
}

// The minute before a session's end (400 lots) and the one a trade in its
// last second opened (10 lots) share the end's x: one bar of 410 lots shows
// there, in the newer one's colour, and the scale tops it.
TEST_P(SessionEndTest, TheMinutesAtASessionsEndShowAsOneBarOfTheirSummedVolume)
{
    const SessionEndCase& c = GetParam();
    StartAt(c.now);
    Load({Minute(c.lastMinute - 120, 10.0, 10.0, 40), Minute(c.lastMinute - 60, 10.4, 10.1, 400),
          Minute(c.lastMinute, 10.2, 10.1, 10)});
    view.OnAttach();
    const int endX = view.TimeToX(c.sessionEnd);
    ASSERT_EQ(view.TimeToX(view.points[1].time), endX) << c.name;
    ASSERT_EQ(view.TimeToX(view.points[2].time), endX) << c.name;
    EXPECT_EQ(view.maxVolume, 410u) << c.name;

    const ColumnColours column = VolumeColumn(view, PaintedPixels(view), endX);
    EXPECT_EQ(column.rising, 0) << c.name;
    EXPECT_EQ(column.falling, BarHeight(view, 410)) << c.name;
    EXPECT_LE(column.falling, view.volumeRect.bottom - view.volumeRect.top) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionEndTest,
                         ::testing::Values(SessionEndCase{"Morning", 39600, 41400, 41400, 42000},
                                           SessionEndCase{"Afternoon", 55800, 57600, 57600, 58200}),
                         [](const auto& info) { return std::string(info.param.name); });

// Minutes of other times that fall on one pixel are each drawn, the older
// first: the taller shows above the newer one's colour, and the scale tops
// the taller, not their sum.
TEST_F(TimeShareViewTest, BarsOfOtherTimesOnOnePixelAreEachDrawn)
{
    const struct {
        const char* name;
        int width;
        int64_t olderMinute, newerMinute;
    } cases[] = {
        {"the morning's end and the afternoon's start", 1000, 41340, 46740},
        {"two minutes in a narrow plot", 400, 35940, 36000},
    };
    for (const auto& c : cases) {
        StartAt(50000);
        view.rect = RECT{0, 0, c.width, 600};
        view.Layout();
        Load({Minute(c.olderMinute - 60, 10.0, 10.0, 40), Minute(c.olderMinute, 10.4, 10.1, 300),
              Minute(c.newerMinute, 10.2, 10.1, 100)});
        view.OnAttach();
        const int x = view.TimeToX(view.points[1].time);
        ASSERT_NE(view.points[1].time, view.points[2].time) << c.name;
        ASSERT_EQ(view.TimeToX(view.points[2].time), x) << c.name;
        EXPECT_EQ(view.maxVolume, 300u) << c.name;

        const ColumnColours column = VolumeColumn(view, PaintedPixels(view), x);
        EXPECT_EQ(column.falling, BarHeight(view, 100)) << c.name;
        EXPECT_EQ(column.rising, BarHeight(view, 300) - BarHeight(view, 100)) << c.name;
    }
}

}  // namespace
