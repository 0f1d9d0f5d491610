#pragma once
// The kind argument of the "commodity" request line: which data of one
// commodity the server is asked for, and the command that carries it back.

enum class CommodityDataKind : int {
    Minutes = 0,        // minute points of the time-share chart (command 9)
    TextPage = 2,       // the text page (command 3)
    Ticks = 3,          // ticks (command 7)
    Detail = 4,         // the detail record, the quote (command 5)
    OrderBook = 5,      // the order book (command 8)
    PriceTable = 6,     // the price-volume table (command 10)
    MinuteBars = 11,    // one-minute bars (command 11)
    IntradayBars = 12,  // bars of 300 to 86399 seconds (command 11)
    LongBars = 13,      // bars of 86400 seconds and longer (command 11)
    TimeShareBars = 14, // one-minute bars for the time-share page (command 11)
};
