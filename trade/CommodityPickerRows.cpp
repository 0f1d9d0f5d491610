/*
 * Turns the model's code search into rows that own their texts, and tests typed text for an exact
 * listed code; neither function keeps state between calls.
 */
#include "trade/CommodityPickerRows.h"

#include "core/MarketDataModel.h"

namespace Views::Trade {

std::vector<PickerRow> PickerRows(const Core::MarketDataModel& model, const std::wstring& typed)
{
    std::vector<const Core::CommodityInfo*> found;
    model.FindCommoditiesByCode(typed, found, kPickerRowLimit);
    std::vector<PickerRow> rows;
    rows.reserve(found.size());
    for (const Core::CommodityInfo* info : found)
        rows.push_back({info->code, info->code + L" - " + info->name});
    return rows;
}

bool IsListedCode(const Core::MarketDataModel& model, const std::wstring& typed)
{
    // Empty text is refused before the lookup is made.
    return !typed.empty() && model.FindCommodity(typed) != nullptr;
}

}  // namespace Views::Trade
