#pragma once
// The minute points of the time-share chart in time order, with the volume
// of all of them kept as points are added, replaced or removed, so that a
// tick weighing its trade against the day's volume does not add up the day
// again. Reads like a vector; writes go through the functions below.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "MinutePoint.h"

namespace Core {

class MinuteSeries {
public:
    using value_type = MinutePoint;
    using const_iterator = std::vector<MinutePoint>::const_iterator;
    using iterator = const_iterator;

    // A day has no more minutes than this. The series keeps at most this
    // many points, the first in the order they came: a point past it is
    // dropped (the newest point still takes its minute's trades), since the
    // chart walks every point at each tick.
    static constexpr size_t kPointLimit = 1440;

    MinuteSeries() = default;
    // Not explicit: assigning points replaces every point.
    MinuteSeries(std::vector<MinutePoint> points);
    MinuteSeries(std::initializer_list<MinutePoint> points);

    const std::vector<MinutePoint>& Points() const { return points_; }
    // Readers take the points as the vector they are.
    operator const std::vector<MinutePoint>&() const { return points_; }
    // The sum of the points' volumes (modulo 2^32, as the volumes add up).
    uint32_t Volume() const { return volume_; }

    const_iterator begin() const { return points_.begin(); }
    const_iterator end() const { return points_.end(); }
    size_t size() const { return points_.size(); }
    bool empty() const { return points_.empty(); }
    const MinutePoint& operator[](size_t index) const { return points_[index]; }
    const MinutePoint& front() const { return points_.front(); }
    const MinutePoint& back() const { return points_.back(); }

    void clear();
    void push_back(const MinutePoint& point);
    // Points beyond `count` go; missing ones are added empty.
    void resize(size_t count);
    // The newest point becomes `point` (its minute traded again or its
    // volume corrected). The series must not be empty.
    void ReplaceBack(const MinutePoint& point);

    friend bool operator==(const MinuteSeries& a, const MinuteSeries& b) { return a.points_ == b.points_; }

private:
    std::vector<MinutePoint> points_;
    uint32_t volume_ = 0;
};

} // namespace Core
