#include "views/kline/KLineBarCopy.h"

#include <iterator>

#include "views/SeriesRoom.h"

namespace Views {

size_t KLineBarCopy::Reset(const BarMap& model)
{
    bars_.clear();
    ReserveRoomForBars(bars_, model.size());
    for (const auto& entry : model)
        bars_.push_back(entry.second);
    barCountSeen = static_cast<int>(model.size());
    return 0;
}

size_t KLineBarCopy::Refresh(const BarMap& model)
{
    if (model.size() < bars_.size())
        return Reset(model);
    if (model.empty())
        return kNothingChanged;
    // The bars after the copy's newest are new; the newest held one may have
    // changed in place (a tick) before they opened, so it is taken again.
    const size_t firstChanged = bars_.empty() ? 0 : bars_.size() - 1;
    const size_t taken = model.size() - firstChanged;
    auto source = std::prev(model.end(), static_cast<std::ptrdiff_t>(taken));
    bars_.resize(firstChanged);
    for (; source != model.end(); ++source)
        bars_.push_back(source->second);
    barCountSeen = static_cast<int>(model.size());
    return firstChanged;
}

size_t KLineBarCopy::Reset(const Core::CommodityData& commodity)
{
    rewritesSeen_ = commodity.barsRewrites;
    return Reset(commodity.bars);
}

size_t KLineBarCopy::Refresh(const Core::CommodityData& commodity)
{
    if (commodity.barsRewrites != rewritesSeen_)
        return Reset(commodity);
    return Refresh(commodity.bars);
}

const Core::KLineBar* KLineBarCopy::At(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= bars_.size())
        return nullptr;
    return &bars_[static_cast<size_t>(index)];
}

}  // namespace Views
