/*
 * Keeps the running volume equal to the sum over the points: each change to points_ adjusts
 * volume_ by the same amount, in arithmetic modulo 2^32.
 */
#include "MinuteSeries.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Logger.h"

namespace Core {

namespace {

uint32_t VolumeOf(std::vector<MinutePoint>::const_iterator first, std::vector<MinutePoint>::const_iterator last)
{
    uint32_t total = 0;
    for (; first != last; ++first)
        total += first->volume;
    return total;
}

std::vector<MinutePoint> FirstOfADay(std::vector<MinutePoint> points)
{
    if (points.size() > MinuteSeries::kPointLimit) {
        g_logger.Write("Minute series of " + std::to_string(points.size()) + " points: the first " +
                       std::to_string(MinuteSeries::kPointLimit) + " kept");
        points.resize(MinuteSeries::kPointLimit);
    }
    return points;
}

} // namespace

// points_ is declared before volume_ and so initialised first; the sum covers only the points kept
// after the cut.
MinuteSeries::MinuteSeries(std::vector<MinutePoint> points)
    : points_(FirstOfADay(std::move(points))), volume_(VolumeOf(points_.begin(), points_.end()))
{
}

MinuteSeries::MinuteSeries(std::initializer_list<MinutePoint> points) : MinuteSeries(std::vector<MinutePoint>(points))
{
}

void MinuteSeries::clear()
{
    points_.clear();
    volume_ = 0;
}

void MinuteSeries::push_back(const MinutePoint& point)
{
    if (points_.size() >= kPointLimit)
        return;
    points_.push_back(point);
    volume_ += point.volume;
}

void MinuteSeries::resize(size_t count)
{
    count = std::min(count, kPointLimit);
    // The volumes of the dropped points must be subtracted while they still exist. Added points
    // have volume 0 and need no correction.
    if (count < points_.size())
        volume_ -= VolumeOf(points_.begin() + static_cast<std::ptrdiff_t>(count), points_.end());
    points_.resize(count);
}

void MinuteSeries::ReplaceBack(const MinutePoint& point)
{
    // A smaller volume wraps correctly: replacing 30 by 20 adds 2^32 - 10, which lowers the total
    // by 10.
    volume_ += point.volume - points_.back().volume;
    points_.back() = point;
}

} // namespace Core
