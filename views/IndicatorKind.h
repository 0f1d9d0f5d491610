#pragma once

namespace Views {

// The technical indicators of the chart window. The value is the wParam of
// WM_SELECT_INDICATOR and the indicator bar's button id minus 8192; 0 stands
// for no indicator where a kind is stored.
enum class IndicatorKind : int {
    Macd = 1,
    Kdj = 2,
    Boll = 3,
    Rsi = 4,
    Dmi = 5,
    ArBr = 6,
    Bias = 7,
    Cci = 8,
    Cr = 9,
};

}  // namespace Views
