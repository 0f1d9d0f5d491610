/*
 * Keeps one row of floats per window, indexed by bar. Calculate walks each row upward from the
 * first changed bar and takes every value from Mean, which adds up its window afresh. Mean may
 * fall back on the value just before, so the lower bars have to be filled first.
 */
#include "views/kline/MovingAverages.h"

#include <algorithm>
#include <utility>

#include "views/SeriesRoom.h"

namespace Views {

MovingAverages::MovingAverages(std::vector<int> windows, Source source)
    : windows_(std::move(windows)), source_(source), values_(windows_.size())
{
}

void MovingAverages::Clear()
{
    for (auto& values : values_)
        values.clear();
}

float MovingAverages::ValueOf(const Core::KLineBar& bar) const
{
    return source_ == Source::Close ? static_cast<float>(bar.close) : static_cast<float>(bar.volume);
}

float MovingAverages::Mean(const std::vector<Core::KLineBar>& bars, size_t last, size_t average) const
{
    const size_t window = static_cast<size_t>(windows_[average]);
    // Also keeps last + 1 - window from wrapping below 0: with window 5 and last 3, 4 < 5 answers
    // 0.
    if (last + 1 < window)
        return 0.0f;
    float sum = 0.0f;
    int counted = 0;
    for (size_t i = last + 1 - window; i <= last; ++i) {
        if (bars[i].time == 0)
            continue;
        sum += ValueOf(bars[i]);
        ++counted;
    }
    if (counted == 0)
        return last == 0 ? 0.0f : values_[average][last - 1];
    return sum / static_cast<float>(counted);
}

void MovingAverages::Calculate(const std::vector<Core::KLineBar>& bars, size_t start)
{
    for (size_t average = 0; average < windows_.size(); ++average) {
        std::vector<float>& values = values_[average];
        // Taken before the resize, so that bars without a value yet are computed too: with 10
        // values and start 12, from is 10.
        const size_t from = std::min(start, values.size());
        ReserveRoomForBars(values, bars.size());
        values.resize(bars.size());
        for (size_t bar = from; bar < bars.size(); ++bar)
            values[bar] = Mean(bars, bar, average);
    }
}

float MovingAverages::At(size_t average, int bar) const
{
    const std::vector<float>& values = values_[average];
    if (bar < 0 || static_cast<size_t>(bar) >= values.size())
        return 0.0f;
    return values[static_cast<size_t>(bar)];
}

}  // namespace Views
