// What the order-book box shows: texts and colours of the ten levels, the
// last price, the change ratio and the limits, against the previous close.
#pragma once

#include <cstdint>
#include <string>

#include "core/CommodityDetail.h"
#include "core/OrderBook.h"

namespace Views::Trade {

struct BookCell {
    std::wstring text;
    uint32_t colour = 0;  // 0x00BBGGRR
};

struct OrderBookView {
    BookCell prices[10];         // asks 1 to 5, then bids 1 to 5
    std::wstring volumes[10];
    BookCell last;               // "最新 12.34"
    BookCell changeRatio;        // "涨幅 1.23%"
    std::wstring limitUp;        // "涨停 13.57"
    std::wstring limitDown;      // "跌停 11.11"
    double bestBid = 0;
    double bestAsk = 0;

    // The box of an order book and its commodity's detail.
    static OrderBookView Of(const Core::OrderBook& book, const Core::CommodityDetail& detail);
    // The empty box.
    static OrderBookView Empty();
};

// Red above the reference, green below, grey when equal within the price
// tolerance.
uint32_t PriceColourAgainst(double value, double reference);

}  // namespace Views::Trade
