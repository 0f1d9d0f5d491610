#include "views/providers/IndicatorProviderFactory.h"

#include <map>
#include <memory>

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

// One source of bars for every provider of a commodity, so that they share
// its copy of the bars: the first provider to read after a change walks the
// bar map, the others take the copy. It lives as long as a provider uses it.
std::shared_ptr<const Indicators::CommodityBarSource> SharedBarsOf(const Core::CommodityData& commodity)
{
    static std::map<const Core::CommodityData*, std::weak_ptr<const Indicators::CommodityBarSource>> sources;
    std::erase_if(sources, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<const Indicators::CommodityBarSource>& entry = sources[&commodity];
    std::shared_ptr<const Indicators::CommodityBarSource> source = entry.lock();
    if (!source) {
        source = std::make_shared<const Indicators::CommodityBarSource>(commodity);
        entry = source;
    }
    return source;
}

// A base of its own, so that the source is held before the provider that
// keeps a reference to it and let go after it.
class CurrentCommodityBars {
protected:
    explicit CurrentCommodityBars(const Core::MarketDataModel& model)
        : sharedBars(SharedBarsOf(model.currentCommodity)), commodityBars(*sharedBars)
    {
    }

    const std::shared_ptr<const Indicators::CommodityBarSource> sharedBars;
    const Indicators::CommodityBarSource& commodityBars;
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
