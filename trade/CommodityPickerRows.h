// The rows of the commodity-code picker: every listed code that contains
// the typed text (case-sensitive), as "code - name", each with a copy of its
// code, since the master list may be replaced while the picker is open.
#pragma once

#include <string>
#include <vector>

namespace Core {
class MarketDataModel;
}

namespace Views::Trade {

struct PickerRow {
    std::wstring code;
    std::wstring text;
};

std::vector<PickerRow> PickerRows(const Core::MarketDataModel& model, const std::wstring& typed);

// Enter takes the typed text only when it is exactly a listed code.
bool IsListedCode(const Core::MarketDataModel& model, const std::wstring& typed);

}  // namespace Views::Trade
