// The arithmetic of the time-share chart, free of drawing: the horizontal
// axis laid out by the trading sessions in half-hour slots, the price and
// volume scales, the lines through the day's minutes and the cursor labels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/MinutePoint.h"
#include "core/TradingSession.h"

namespace Views::TimeShare {

constexpr int64_t kSlotSeconds = 1800;
// Points further apart than this are joined by a flat step.
constexpr int64_t kGapSeconds = 120;

// 09:30-11:30 and 13:00-16:00.
std::vector<Core::TradingSession> DefaultSessions();
// Whole half-hour slots of the day.
int SlotCount(const std::vector<Core::TradingSession>& sessions);

// The horizontal axis: sessions side by side from plotLeft, each as wide as
// its whole slots.
struct TimeAxis {
    std::vector<Core::TradingSession> sessions;
    float pixelsPerSlot = 1.0f;
    int plotLeft = 0;

    // x of a time of day; past the last session (or before the first) the
    // right end of the plot.
    int TimeToX(int64_t secondOfDay) const;
    // Time of day at x; 0 left of the plot and past the last session.
    int64_t XToTime(int x) const;
    // The time itself inside a session; before the first, its start;
    // between sessions and after the last, the end of the last session ended.
    int64_t ClampToSessions(int64_t secondOfDay) const;

    struct Label {
        int x = 0;
        std::wstring text;
    };
    // The minute under x, counted from the first minute of the first
    // session in slots of one session minute each across the plot (where
    // the indicator lines of the page are drawn); -1 left of the plot and
    // past its end.
    int MinuteSlotAt(int x) const;
    // The slot of the session minute that ends at that time of day (a bar's
    // key): where the price line draws that minute; -1 when the minute lies
    // in no session.
    int MinuteSlotEndingAt(int64_t secondOfDay) const;

    // "09:30" ... "16:00" at every slot boundary; a boundary shared by two
    // sessions shows the earlier session's end.
    std::vector<Label> Labels() const;
};

// The vertical scale of the price area: symmetric around the reference
// price, `rows` grid rows of `rowHeight` pixels ending at `bottom`.
struct PriceScale {
    double refPrice = 0;
    double maxDeviation = 0.01;
    int rows = 1;
    int rowHeight = 0;
    int bottom = 0;

    int GridTop() const { return bottom - rows * rowHeight; }
    int MidY() const { return (bottom + GridTop()) / 2; }
    int Y(double value) const;
    // The price of grid line t (0 at the top).
    double LinePrice(int t) const;
};

// One volume bar: the points of one time summed (the minutes clamped to a
// session's end or to the open share it), in the colour of the newest of
// them: rising when its price is at least the previous point's.
struct VolumeBar {
    int64_t time = 0;
    uint32_t volume = 0;  // held at the largest count when the sum exceeds it
    bool rising = true;
};
std::vector<VolumeBar> VolumeBars(const std::vector<Core::MinutePoint>& points);

// Largest distance of a price or average from the reference, at least 0.01,
// and largest volume bar, at least 1.
struct Extents {
    double maxDeviation = 0.01;
    uint32_t maxVolume = 1;
};
Extents ComputeExtents(const std::vector<Core::MinutePoint>& points, double refPrice);

// Copies the model's points newer than `pulled` with their time moved to the
// end of their minute, kept inside the axis' sessions (a trade in a session's
// last second opens the minute after its end); when nothing is new but the
// count matches, the last point changed in place. Returns the new pulled
// count.
int PullPoints(const std::vector<Core::MinutePoint>& model, int pulled, std::vector<Core::MinutePoint>& copies,
               const TimeAxis& axis = TimeAxis{});

enum class LineValue { Price, Average };

// The line through the points from (plotLeft + 1, midY) on, with a flat
// step across gaps of more than two minutes; carried flat to `carryTo` (a
// time of day) when that lies more than a minute after the last point.
std::vector<POINT> LineThrough(const std::vector<Core::MinutePoint>& points, const TimeAxis& axis,
                               const PriceScale& scale, LineValue value, std::optional<int64_t> carryTo);
// The price line closed down to the bottom of the area: the gradient's clip.
std::vector<POINT> FillPolygon(const std::vector<POINT>& line, const TimeAxis& axis, int bottom);

// Colour table entry of a price label: rise above the reference, white at
// it, fall below.
int PriceColourIndex(double price, double refPrice);
// "%.02f%%" of the change from the reference; 0 without a reference.
double ChangePercent(double price, double refPrice);

// The value under the cursor's y, none when the area is too short for a
// grid.
std::optional<double> PriceAtY(int y, const RECT& priceRect, int rows, double refPrice, double maxDeviation);
std::optional<int64_t> VolumeAtY(int y, const RECT& volumeRect, int rows, uint32_t maxVolume);

// Volume per grid row of the volume area.
int VolumeStep(uint32_t maxVolume, int rows);

// "HH:MM" of a time of day.
std::wstring ClockText(int64_t secondOfDay);

}  // namespace Views::TimeShare
