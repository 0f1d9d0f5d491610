/*
 * Builds the same set of jobs on top of the provider classes, each job owning one provider bound
 * to the bar source. A run recalculates the provider, then copies its lines out one by one through
 * the base class interface and sums them. The provider and the copy buffer are shared by all
 * copies of a job.
 */
#include <memory>

#include "RecomputeJobs.h"
#include "views/providers/ArBrProvider.h"
#include "views/providers/BiasProvider.h"
#include "views/providers/BollProvider.h"
#include "views/providers/CciProvider.h"
#include "views/providers/CrProvider.h"
#include "views/providers/DmiProvider.h"
#include "views/providers/KDJProvider.h"
#include "views/providers/MacdProvider.h"
#include "views/providers/RsiProvider.h"

namespace {

using namespace Views::VirtualViews::DataProviders;

template <class Provider>
RecomputeJob JobFor(const std::string& name, const Views::Indicators::BarSource& bars)
{
    std::shared_ptr<CAnalysisDataProvider> provider = std::make_shared<Provider>(bars);
    // This calculation happens while the job is built, so the first run of the job is already the
    // provider's second.
    provider->Calculate();
    // The reader's buffer stays between rounds, as a view's would: a fresh
    // one per round would measure the heap's first touch of its pages.
    auto values = std::make_shared<std::vector<double>>();
    return {name, [provider, values]() {
                provider->Calculate();
                double checksum = 0;
                for (int line = 0; line < static_cast<int>(provider->lineKinds.size()); ++line) {
                    // Clearing keeps the capacity, so later lines and rounds can reuse the memory.
                    values->clear();
                    provider->GetValues(line, 0, provider->GetCount(line), *values);
                    for (double value : *values) {
                        // Values equal to the provider's baseline add nothing to the sum.
                        if (value != provider->baseline) {
                            checksum += value;
                        }
                    }
                }
                return checksum;
            }};
}

}  // namespace

std::vector<RecomputeJob> MakeRecomputeJobs(const Views::Indicators::BarSource& bars)
{
    // Each provider calculates once during this call, so the bars must be readable by then.
    return {
        JobFor<CMacdProvider>("MACD", bars), JobFor<CKDJProvider>("KDJ", bars), JobFor<CRsiProvider>("RSI", bars),
        JobFor<CDmiProvider>("DMI", bars),   JobFor<CArBrProvider>("ARBR", bars), JobFor<CCrProvider>("CR", bars),
        JobFor<CBollProvider>("BOLL", bars), JobFor<CBiasProvider>("BIAS", bars), JobFor<CCciProvider>("CCI", bars),
    };
}
