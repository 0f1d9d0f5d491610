// Views::DataPanelTexts: the ten texts of the K-line data panel for one bar
// and the colour-table entry of each: date, open, high, low, close, volume,
// amount, change, turnover, amplitude.
//
// Prices are coloured against the previous bar's close (the bar's own open
// for the first bar); volume and amount by the bar's direction. A missing
// price, and a turnover or amplitude without a divisor, read "-" in grey.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/KLineBar.h"

namespace Views {

struct DataPanelField {
    std::wstring text;
    int colour = 0;  // colour-table entry
    bool operator==(const DataPanelField&) const = default;
};

struct DataPanelTexts {
    enum Field { Date, Open, High, Low, Close, Volume, Amount, Change, Turnover, Amplitude, kFieldCount };

    // `previous` may be null; `periodSeconds` is the bar period (dates of
    // shorter periods than a day show the time of day); `totalQuantity` the
    // commodity's total quantity.
    static DataPanelTexts For(const Core::KLineBar& bar, const Core::KLineBar* previous, int64_t periodSeconds,
                              double totalQuantity);

    std::array<DataPanelField, kFieldCount> fields;
};

}  // namespace Views
