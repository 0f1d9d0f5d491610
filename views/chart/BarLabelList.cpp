#include "views/chart/BarLabelList.h"

#include <iterator>

#include "core/CivilCalendar.h"
#include "views/chart/ChartTexts.h"

namespace Views {

namespace {

// The day the labels of the period depend on: a period under a day names
// the bars of the current day by their time alone.
int64_t LabelDay(uint32_t period, int64_t now)
{
    return period >= 86400 ? 0 : Core::DayNumber(now);
}

}  // namespace

int BarLabelList::Rebuild(const Core::CommodityData& data, int64_t now, Labels& labels)
{
    int count = 0;
    for (const auto& entry : data.bars)
        count += Append(entry.second, data, now, labels);
    Remember(data, now, labels);
    return count;
}

int BarLabelList::Refresh(const Core::CommodityData& data, int64_t now, Labels& labels)
{
    if (!StillCurrent(data, now, labels)) {
        labels.clear();
        return Rebuild(data, now, labels);
    }
    // The newest bar labelled may have moved to a later close since; the
    // bars after it are new.
    const size_t first = barsSeen_ == 0 ? 0 : barsSeen_ - 1;
    auto bar = std::prev(data.bars.end(), static_cast<std::ptrdiff_t>(data.bars.size() - first));
    int count = 0;
    if (barsSeen_ > 0) {
        if (bar->second.time != newestTime_) {
            if (newestTime_ != 0)
                labels.pop_back();
            count += Append(bar->second, data, now, labels);
        }
        ++bar;
    }
    for (; bar != data.bars.end(); ++bar)
        count += Append(bar->second, data, now, labels);
    Remember(data, now, labels);
    return count;
}

bool BarLabelList::StillCurrent(const Core::CommodityData& data, int64_t now, const Labels& labels) const
{
    return built_ && data.barsRewrites == rewritesSeen_ && data.barPeriod == period_ &&
           LabelDay(data.barPeriod, now) == day_ && labels.size() == labelsHeld_ && data.bars.size() >= barsSeen_;
}

int BarLabelList::Append(const Core::KLineBar& bar, const Core::CommodityData& data, int64_t now, Labels& labels)
{
    if (bar.time == 0)
        return 0;
    labels.push_back(ChartTexts::BarLabel(bar.time, data.barPeriod, now));
    ++written;
    return 1;
}

void BarLabelList::Remember(const Core::CommodityData& data, int64_t now, const Labels& labels)
{
    built_ = true;
    rewritesSeen_ = data.barsRewrites;
    period_ = data.barPeriod;
    day_ = LabelDay(data.barPeriod, now);
    barsSeen_ = data.bars.size();
    labelsHeld_ = labels.size();
    newestTime_ = data.bars.empty() ? 0 : data.bars.rbegin()->second.time;
}

}  // namespace Views
