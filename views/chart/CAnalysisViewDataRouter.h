// Views::VirtualViews::CAnalysisViewDataRouter: which provider computes the
// lines of which indicator view. The router owns the providers, not the
// views; entries are kept in the order of the view pointers.
#pragma once

#include <map>
#include <memory>

#include "views/providers/AnalysisDataProvider.h"

namespace Views::VirtualViews {

// How an indicator view finds its provider.
class AnalysisProviderLookup {
public:
    virtual ~AnalysisProviderLookup() = default;
    // Null when the view has no entry.
    virtual DataProviders::CAnalysisDataProvider* ProviderOf(const void* view) const = 0;
};

template <class View>
class CAnalysisViewDataRouter : public AnalysisProviderLookup {
public:
    using Provider = DataProviders::CAnalysisDataProvider;

    // Stores the provider for the view; an old one is deleted.
    bool SetProvider(View* view, std::unique_ptr<Provider> provider)
    {
        providers_[view] = std::move(provider);
        return true;
    }
    void RemoveView(View* view) { providers_.erase(view); }
    void Clear() { providers_.clear(); }

    // After an update of the bars.
    void RecalculateAll()
    {
        for (auto& [view, provider] : providers_) {
            provider->Recalculate();
            view->RefreshData();
        }
    }
    // After the bars were replaced.
    void CalculateAll()
    {
        for (auto& [view, provider] : providers_) {
            provider->Calculate();
            view->Rescale();
        }
    }

    Provider* ProviderOf(const void* view) const override
    {
        const auto found = providers_.find(static_cast<View*>(const_cast<void*>(view)));
        return found == providers_.end() ? nullptr : found->second.get();
    }
    size_t Size() const { return providers_.size(); }

private:
    std::map<View*, std::unique_ptr<Provider>> providers_;
};

}  // namespace Views::VirtualViews
