#include "MinuteSeries.h"

#include <utility>

namespace Core {

namespace {

uint32_t VolumeOf(std::vector<MinutePoint>::const_iterator first, std::vector<MinutePoint>::const_iterator last)
{
    uint32_t total = 0;
    for (; first != last; ++first)
        total += first->volume;
    return total;
}

} // namespace

MinuteSeries::MinuteSeries(std::vector<MinutePoint> points)
    : points_(std::move(points)), volume_(VolumeOf(points_.begin(), points_.end()))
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
    points_.push_back(point);
    volume_ += point.volume;
}

void MinuteSeries::resize(size_t count)
{
    if (count < points_.size())
        volume_ -= VolumeOf(points_.begin() + static_cast<std::ptrdiff_t>(count), points_.end());
    points_.resize(count);
}

void MinuteSeries::ReplaceBack(const MinutePoint& point)
{
    volume_ += point.volume - points_.back().volume;
    points_.back() = point;
}

} // namespace Core
