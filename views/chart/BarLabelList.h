// Views::BarLabelList: the time-axis labels of the K-line page's bars, one
// per bar in bar order (a bar whose time is 0 has none), written into the
// chart container's list. A bar opened by a tick costs its own label: while
// the bars are not rewritten (CommodityData::barsRewrites), the period and
// the current day stay, a refresh labels only the newest bar it labelled
// (when that bar moved) and the bars after it. Anything else labels every
// bar afresh, as does a list it did not leave as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/CommodityData.h"

namespace Views {

class BarLabelList {
public:
    using Labels = std::vector<std::wstring>;

    // Appends the label of every bar; returns the count appended. `now` is
    // the server time the current day is taken from.
    int Rebuild(const Core::CommodityData& data, int64_t now, Labels& labels);
    // Brings the list the last call left up to date with the bars; returns
    // the count of labels written.
    int Refresh(const Core::CommodityData& data, int64_t now, Labels& labels);

    // Labels written so far, each one a formatting of a bar's time.
    uint64_t written = 0;

private:
    // Whether the list still holds the labels of the bars before the newest
    // one labelled, as they read now.
    bool StillCurrent(const Core::CommodityData& data, int64_t now, const Labels& labels) const;
    // Appends the bar's label unless its time is 0; returns the count.
    int Append(const Core::KLineBar& bar, const Core::CommodityData& data, int64_t now, Labels& labels);
    void Remember(const Core::CommodityData& data, int64_t now, const Labels& labels);

    bool built_ = false;
    uint64_t rewritesSeen_ = 0;
    uint32_t period_ = 0;
    int64_t day_ = 0;
    size_t barsSeen_ = 0;
    size_t labelsHeld_ = 0;
    int64_t newestTime_ = 0;
};

}  // namespace Views
