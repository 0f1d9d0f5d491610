#pragma once
// What a market-data notification about the current commodity concerns.

enum class ChartUpdateKind : int {
    Minutes = 0,
    Bars = 1,
    TextPage = 2,
    Ticks = 3,
    Detail = 4,
    OrderBook = 5,
    PriceTable = 6,
};
