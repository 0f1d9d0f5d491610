#include "views/providers/IndicatorProviderFactory.h"

#include "core/MarketDataModel.h"
#include "views/indicators/CommodityBarSource.h"
#include "views/providers/ArBrProvider.h"
#include "views/providers/BiasProvider.h"
#include "views/providers/BollProvider.h"
#include "views/providers/CciProvider.h"
#include "views/providers/CrProvider.h"
#include "views/providers/DmiProvider.h"
#include "views/providers/KDJProvider.h"
#include "views/providers/MacdProvider.h"
#include "views/providers/RsiProvider.h"

namespace Views::VirtualViews::DataProviders {

namespace {

// A base of its own, so that the source is built before the provider that
// keeps a reference to it and destroyed after it.
class CurrentCommodityBars {
protected:
    explicit CurrentCommodityBars(const Core::MarketDataModel& model) : commodityBars(model.currentCommodity) {}

    const Indicators::CommodityBarSource commodityBars;
};

template <class Provider>
class CurrentCommodityProvider final : private CurrentCommodityBars, public Provider {
public:
    explicit CurrentCommodityProvider(const Core::MarketDataModel& model)
        : CurrentCommodityBars(model), Provider(commodityBars)
    {
    }
};

template <class Provider>
std::unique_ptr<CAnalysisDataProvider> Make(const Core::MarketDataModel& model)
{
    return std::make_unique<CurrentCommodityProvider<Provider>>(model);
}

}  // namespace

std::unique_ptr<CAnalysisDataProvider> CreateIndicatorProvider(IndicatorKind kind, const Core::MarketDataModel& model)
{
    switch (kind) {
    case IndicatorKind::Macd:
        return Make<CMacdProvider>(model);
    case IndicatorKind::Kdj:
        return Make<CKDJProvider>(model);
    case IndicatorKind::Boll:
        return Make<CBollProvider>(model);
    case IndicatorKind::Rsi:
        return Make<CRsiProvider>(model);
    case IndicatorKind::Dmi:
        return Make<CDmiProvider>(model);
    case IndicatorKind::ArBr:
        return Make<CArBrProvider>(model);
    case IndicatorKind::Bias:
        return Make<CBiasProvider>(model);
    case IndicatorKind::Cci:
        return Make<CCciProvider>(model);
    case IndicatorKind::Cr:
        return Make<CCrProvider>(model);
    }
    return nullptr;
}

}  // namespace Views::VirtualViews::DataProviders
