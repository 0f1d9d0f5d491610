#pragma once

#include "core/CommodityData.h"
#include "views/indicators/BarMapSource.h"

namespace Views::Indicators {

// The K-line bar map of the model's current commodity as the providers read
// it: construct it over `model.currentCommodity.bars`.
using CommodityBarSource = BarMapSource<decltype(Core::CommodityData::bars)>;

}  // namespace Views::Indicators
