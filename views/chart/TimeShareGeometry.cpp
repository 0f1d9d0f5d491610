/*
 * Converts between trading time, prices, volumes and pixels for the time-share plot, and builds
 * its lines and volume bars from the model's minute points. PullPoints first copies the points
 * with their times moved to minute ends inside the sessions; VolumeBars and LineThrough rely on
 * such times. The walks over the sessions add up the lengths passed, so breaks take no width, and
 * they need the sessions in ascending order.
 */
#include "views/chart/TimeShareGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Views::TimeShare {

std::vector<Core::TradingSession> DefaultSessions()
{
    // 09:30 to 11:30 and 13:00 to 16:00 in seconds of the day: five hours, so SlotCount gives 10.
    return {{34200, 41400}, {46800, 57600}};
}

int SlotCount(const std::vector<Core::TradingSession>& sessions)
{
    int64_t seconds = 0;
    for (const Core::TradingSession& session : sessions)
        seconds += session.end - session.start;
    return static_cast<int>(seconds / 60 / 30);
}

int TimeAxis::TimeToX(int64_t t) const
{
    float x = static_cast<float>(plotLeft);
    for (const Core::TradingSession& session : sessions) {
        const int64_t length = session.end - session.start;
        const int width = static_cast<int>(static_cast<float>(length / kSlotSeconds) * pixelsPerSlot);
        // Both ends count as inside. A time in no session, the midday break included, runs through
        // the loop to the right end, so times need clamping first.
        if (session.start <= t && t <= session.end && length > 0)
            return static_cast<int>(static_cast<float>(t - session.start) / static_cast<float>(length) * width + x);
        x += static_cast<float>(width);
    }
    return static_cast<int>(x);
}

int64_t TimeAxis::XToTime(int x) const
{
    // The result 0 means no time, also at the left edge itself. With 1800-second slots of 40
    // pixels and the default sessions, 200 pixels in leaves 40 after the first session's 160, a
    // sixth of the second's 240: 48600, or 13:30.
    float d = static_cast<float>(x - plotLeft);
    if (d <= 0.00001f)
        return 0;
    for (const Core::TradingSession& session : sessions) {
        const int64_t length = session.end - session.start;
        const float width = static_cast<float>(length) / kSlotSeconds * pixelsPerSlot;
        if (d < width)
            return static_cast<int64_t>(static_cast<float>(length) * (d / width) + static_cast<float>(session.start));
        d -= width;
    }
    return 0;
}

int64_t TimeAxis::ClampToSessions(int64_t s) const
{
    if (sessions.empty())
        return s;
    if (s < sessions.front().start)
        return sessions.front().start;
    // Becomes the end of the last session over by s: 43200, in the default midday break, gives
    // 41400.
    int64_t lastEnded = s;
    for (const Core::TradingSession& session : sessions) {
        if (session.start <= s && s <= session.end)
            return s;
        if (session.end <= s)
            lastEnded = session.end;
    }
    return lastEnded;
}

int TimeAxis::MinuteSlotAt(int x) const
{
    const int slots = SlotCount(sessions);
    const int minutes = slots * static_cast<int>(kSlotSeconds / 60);
    const int width = static_cast<int>(static_cast<float>(slots) * pixelsPerSlot);
    if (minutes <= 0 || width <= 0 || x < plotLeft)
        return -1;
    // The minutes share the truncated total width: 10 slots of 40.5 pixels make 405 for 300
    // minutes, 1.35 each, so 28 pixels in is minute 20.
    const float minuteWidth = static_cast<float>(width) / static_cast<float>(minutes);
    const int minute = static_cast<int>(static_cast<float>(x - plotLeft) / minuteWidth);
    return minute < minutes ? minute : -1;
}

int TimeAxis::MinuteSlotEndingAt(int64_t secondOfDay) const
{
    // The minute holds the second before its end.
    const int64_t inside = secondOfDay - 1;
    int64_t before = 0;
    for (const Core::TradingSession& session : sessions) {
        const int64_t minutes = (session.end - session.start) / 60;
        // The start test matters because division truncates towards zero: one second before the
        // start would give -1 / 60 = 0, the first minute.
        const int64_t minute = inside >= session.start ? (inside - session.start) / 60 : -1;
        if (minute >= 0 && minute < minutes)
            return static_cast<int>(before + minute);
        before += minutes;
    }
    return -1;
}

std::vector<TimeAxis::Label> TimeAxis::Labels() const
{
    std::vector<Label> labels;
    if (sessions.empty())
        return labels;
    const int slots = SlotCount(sessions);
    size_t session = 0;
    int64_t t = sessions.front().start;
    for (int u = 0; u <= slots; ++u) {
        labels.push_back(Label{static_cast<int>(static_cast<float>(plotLeft) + u * pixelsPerSlot), ClockText(t)});
        t += kSlotSeconds;
        if (t > sessions[session].end) {
            if (session + 1 >= sessions.size())
                break;
            ++session;
            // The slot edge at a break already carries the time that ends the session, 11:30 by
            // default, so the next session's start gets no label and 13:30 follows.
            t = sessions[session].start + kSlotSeconds;
        }
    }
    return labels;
}

namespace {

// A pixel position from a computed value; values that are not finite (a
// price the server sent as such) or far outside any screen are held in range.
int ToPixel(double value)
{
    constexpr double kLimit = 1'000'000;
    if (std::isnan(value))
        return 0;
    // NaN had to be handled first, as clamp would pass it on. Infinities stop at the limit, since
    // converting an out-of-range double to int is undefined.
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

int PriceScale::Y(double value) const
{
    const int gridHeight = rows * rowHeight;
    if (gridHeight <= 0 || !(maxDeviation > 0))
        return MidY();
    // The grid spans twice the deviation: 200 pixels for a deviation of 2 make 0.02 a pixel, so a
    // price 1 above the reference is 50 pixels up.
    const double perPixel = 2 * maxDeviation / gridHeight;
    return ToPixel(MidY() - (value - refPrice) / perPixel);
}

double PriceScale::LinePrice(int t) const
{
    return refPrice + maxDeviation - t * (2 * maxDeviation / rows);
}

std::vector<VolumeBar> VolumeBars(const std::vector<Core::MinutePoint>& points)
{
    std::vector<VolumeBar> bars;
    double previousPrice = points.empty() ? 0 : points.front().price;
    for (const Core::MinutePoint& point : points) {
        // Clamped times never go back, so the points of one time follow
        // each other.
        if (bars.empty() || bars.back().time != point.time)
            bars.push_back(VolumeBar{point.time, 0, true});
        VolumeBar& bar = bars.back();
        // Added in 64 bits, so an overflowing sum stops at the maximum instead of wrapping.
        const uint64_t sum = static_cast<uint64_t>(bar.volume) + point.volume;
        bar.volume = static_cast<uint32_t>(std::min<uint64_t>(sum, std::numeric_limits<uint32_t>::max()));
        // An unchanged price counts as rising, and so does the first point, compared with itself.
        // Where points share a bar, the last one decides.
        bar.rising = point.price - previousPrice >= -0.00001;
        previousPrice = point.price;
    }
    return bars;
}

Extents ComputeExtents(const std::vector<Core::MinutePoint>& points, double refPrice)
{
    Extents extents;
    for (const Core::MinutePoint& point : points) {
        for (double value : {point.price, point.averagePrice}) {
            const double deviation = std::fabs(value - refPrice);
            // An infinite price would stretch the scale until every finite one lay on the middle
            // line.
            if (std::isfinite(deviation))
                extents.maxDeviation = std::max(extents.maxDeviation, deviation);
        }
    }
    // The scale tops the bars as drawn.
    for (const VolumeBar& bar : VolumeBars(points))
        extents.maxVolume = std::max(extents.maxVolume, bar.volume);
    return extents;
}

namespace {

// The model's point taken again over the copy's, keeping the copy's time.
void Retake(const Core::MinutePoint& point, Core::MinutePoint& copy)
{
    copy.price = point.price;
    copy.averagePrice = point.averagePrice;
    copy.volume = point.volume;
}

}  // namespace

int PullPoints(const std::vector<Core::MinutePoint>& model, int pulled, std::vector<Core::MinutePoint>& copies,
               const TimeAxis& axis)
{
    const int count = static_cast<int>(model.size());
    // A model shorter than before leaves the copies and the count alone; starting over needs both
    // reset by the caller.
    if (count < pulled)
        return pulled;
    // The last point pulled may have changed in place (a tick) before the
    // next minute opened in the same frame, so it is taken again.
    if (pulled != 0 && !copies.empty())
        Retake(model[static_cast<size_t>(pulled - 1)], copies.back());
    for (int i = pulled; i < count; ++i) {
        Core::MinutePoint copy = model[static_cast<size_t>(i)];
        // Moves the time to the minute's end. With the default sessions 41400 becomes 41460 and is
        // clamped back to 41400, the time of the minute before, and VolumeBars merges the two.
        copy.time = axis.ClampToSessions(copy.time + 60);
        copies.push_back(copy);
    }
    return count;
}

std::vector<POINT> LineThrough(const std::vector<Core::MinutePoint>& points, const TimeAxis& axis,
                               const PriceScale& scale, LineValue value, std::optional<int64_t> carryTo)
{
    std::vector<POINT> line;
    line.push_back(POINT{axis.plotLeft + 1, scale.MidY()});
    int64_t previousTime = axis.sessions.empty() ? 0 : axis.sessions.front().start;
    LONG previousY = scale.MidY();
    for (const Core::MinutePoint& point : points) {
        const LONG x = axis.TimeToX(point.time);
        // Across a gap the old height is held up to the new x, so the line steps instead of
        // sloping.
        if (point.time - previousTime > kGapSeconds)
            line.push_back(POINT{x, previousY});
        const LONG y = scale.Y(value == LineValue::Price ? point.price : point.averagePrice);
        line.push_back(POINT{x, y});
        previousTime = point.time;
        previousY = y;
    }
    // The last value, or the middle line without points, is carried flat to a time over a minute
    // later.
    if (carryTo && *carryTo - previousTime > 60)
        line.push_back(POINT{axis.TimeToX(*carryTo), previousY});
    return line;
}

std::vector<POINT> FillPolygon(const std::vector<POINT>& line, const TimeAxis& axis, int bottom)
{
    std::vector<POINT> polygon;
    polygon.reserve(line.size() + 2);
    polygon.push_back(POINT{axis.plotLeft + 1, bottom});
    polygon.insert(polygon.end(), line.begin(), line.end());
    polygon.push_back(POINT{line.empty() ? axis.plotLeft + 1 : line.back().x, bottom});
    return polygon;
}

int PriceColourIndex(double price, double refPrice)
{
    if (price > refPrice + 0.00001)
        return 5;
    if (price < refPrice - 0.00001)
        return 6;
    return 11;
}

double ChangePercent(double price, double refPrice)
{
    return refPrice == 0 ? 0 : (price - refPrice) * 100 / refPrice;
}

std::optional<double> PriceAtY(int y, const RECT& priceRect, int rows, double refPrice, double maxDeviation)
{
    if (rows <= 0)
        return std::nullopt;
    const int rowHeight = (priceRect.bottom - 20 - priceRect.top) / rows;
    if (rowHeight <= 0)
        return std::nullopt;
    const int gridHeight = rows * rowHeight;
    // Turns the formula of PriceScale::Y round, with the grid at the bottom of the rectangle: top
    // 0, bottom 220 and 4 rows give rows of 50 and a middle of 120. A y outside the grid is
    // extrapolated.
    return refPrice - (y - (2 * priceRect.bottom - gridHeight) / 2) * (2 * maxDeviation / gridHeight);
}

std::optional<int64_t> VolumeAtY(int y, const RECT& volumeRect, int rows, uint32_t maxVolume)
{
    if (rows <= 0)
        return std::nullopt;
    const int rowHeight = (volumeRect.bottom - volumeRect.top - 1) / rows;
    if (rowHeight <= 0)
        return std::nullopt;
    const double perPixel = static_cast<double>(VolumeStep(maxVolume, rows)) / rowHeight;
    return static_cast<int64_t>(std::abs(y - volumeRect.bottom + 1) * perPixel);
}

int VolumeStep(uint32_t maxVolume, int rows)
{
    // The added 1 keeps the step above zero and the top line above the largest volume: 1000 over 4
    // rows gives 251, so the top is 1004.
    return static_cast<int>(maxVolume / static_cast<uint32_t>(std::max(rows, 1)) + 1);
}

std::wstring ClockText(int64_t secondOfDay)
{
    wchar_t text[16];
    // Seconds are cut off, not rounded: 41399 reads 11:29.
    std::swprintf(text, 16, L"%02d:%02d", static_cast<int>(secondOfDay / 3600), static_cast<int>((secondOfDay % 3600) / 60));
    return text;
}

}  // namespace Views::TimeShare
