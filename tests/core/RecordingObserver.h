/*
 * Turns model callbacks into UTF-8 text lines appended to one shared vector, so a test can compare
 * content and order across different kinds of notification in a single check. The callbacks are
 * plain non-virtual methods: the class is handed to Core::ClientCore as a template argument, so
 * their names and signatures must fit the calls made there. Nothing here empties the vector; a
 * test that wants only later lines clears it itself.
 */
#pragma once
// An observer of the market-data model that writes down every notification
// as one line of text, in the order received.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/ChartUpdateKind.h"
#include "core/CommodityData.h"
#include "foundation/TextConversion.h"

namespace MarketDataTesting {

class RecordingObserver {
public:
    void OnCategoriesChanged()
    {
        // The line is written before the hook runs, so whatever the hook sets off is recorded
        // after it.
        events.push_back("categories");
        if (onCategoriesChanged)
            onCategoriesChanged();
    }
    void OnQuotesReset() { events.push_back("quotesReset"); }

    void OnQuotesChanged(const std::vector<int>& rows)
    {
        std::string line = "quotesChanged";
        // Rows {3, 5} become "quotesChanged 3,5"; an empty list leaves the bare word.
        for (size_t i = 0; i < rows.size(); ++i)
            line += (i == 0 ? " " : ",") + std::to_string(rows[i]);
        events.push_back(line);
    }

    void OnCommodityDataUpdated(Core::CommodityData& commodity, ChartUpdateKind kind)
    {
        events.push_back("updated " + std::to_string(static_cast<int>(kind)) + " " + Utf8(commodity.code));
    }

    void OnCommodityDataReset(Core::CommodityData& commodity, ChartUpdateKind kind)
    {
        events.push_back("reset " + std::to_string(static_cast<int>(kind)) + " " + Utf8(commodity.code));
    }

    void OnCommodityQuoteUpdated(Core::CommodityData& commodity)
    {
        events.push_back("quoteUpdated " + Utf8(commodity.code));
    }

    void OnTurnover(uint64_t volume, double amountInTenThousands)
    {
        char text[64];
        std::snprintf(text, sizeof text, "turnover %llu %.4f", static_cast<unsigned long long>(volume),
                      amountInTenThousands);
        events.push_back(text);
    }

    void OnVersionInfo(const std::wstring& downloadUrl, const std::wstring& minVersion,
                       const std::wstring& latestVersion)
    {
        events.push_back("version " + Utf8(downloadUrl) + "|" + Utf8(minVersion) + "|" + Utf8(latestVersion));
    }

    std::vector<std::string> events;
    // Runs inside OnCategoriesChanged, as the category bar's rebuild would.
    std::function<void()> onCategoriesChanged;

private:
    static std::string Utf8(const std::wstring& text) { return pando::Utility::WideToUtf8(text); }
};

} // namespace MarketDataTesting
