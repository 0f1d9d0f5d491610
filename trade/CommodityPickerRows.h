// The rows of the commodity-code picker: every listed code that contains
// the typed text (case-sensitive), as "code - name", each with a copy of its
// code, since the master list may be replaced while the picker is open. At
// most kPickerRowLimit rows, the first in code order: a master list comes
// from outside, and a list box fills row by row on every key typed; real
// lists hold some hundreds of codes, and more typed text narrows the rows.
#pragma once

#include <cstddef>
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

inline constexpr std::size_t kPickerRowLimit = 1000;

std::vector<PickerRow> PickerRows(const Core::MarketDataModel& model, const std::wstring& typed);

// Enter takes the typed text only when it is exactly a listed code.
bool IsListedCode(const Core::MarketDataModel& model, const std::wstring& typed);

}  // namespace Views::Trade
