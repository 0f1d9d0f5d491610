#pragma once

#include <memory>

#include "views/IndicatorKind.h"
#include "views/providers/AnalysisDataProvider.h"

namespace Core {
class MarketDataModel;
}

namespace Views::VirtualViews::DataProviders {

// The provider of `kind` over the K-line bars of the model's current
// commodity, or null for a value that is no indicator. The provider owns the
// bar source it reads and reads the bar map afresh at every calculation, so
// it follows whatever commodity and period the model holds by then. The
// model must outlive the provider: the chart window passes the model
// singleton.
std::unique_ptr<CAnalysisDataProvider> CreateIndicatorProvider(IndicatorKind kind, const Core::MarketDataModel& model);

}  // namespace Views::VirtualViews::DataProviders
