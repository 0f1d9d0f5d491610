// Views::MovingAverages: simple moving averages of one value of the bars
// (the close or the volume) over several windows, one float per bar.
//
// A value is 0 until its window is full. Bars whose time is 0 are left out
// of the mean; a window holding none but such bars repeats the value before
// it. The sum runs in single precision, as the averages are drawn.
#pragma once

#include <cstddef>
#include <vector>

#include "core/KLineBar.h"

namespace Views {

class MovingAverages {
public:
    enum class Source { Close, Volume };

    MovingAverages(std::vector<int> windows, Source source);

    // Computes every average from the bar at `start` to the last bar; the
    // values before `start` are kept.
    void Calculate(const std::vector<Core::KLineBar>& bars, size_t start);
    void Clear();

    size_t Count() const { return windows_.size(); }
    int Window(size_t average) const { return windows_[average]; }
    const std::vector<float>& Values(size_t average) const { return values_[average]; }
    // The value at the bar, 0 when there is none.
    float At(size_t average, int bar) const;

private:
    float ValueOf(const Core::KLineBar& bar) const;
    float Mean(const std::vector<Core::KLineBar>& bars, size_t last, size_t average) const;

    std::vector<int> windows_;
    Source source_;
    std::vector<std::vector<float>> values_;
};

}  // namespace Views
