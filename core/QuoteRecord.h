#pragma once
// One row of the quotes board. A basic quote list (command 2) fills id to
// stock; a five-level list (commands 16 and 18) fills id, code, name, the
// five levels, avgVolume5d, the limit prices, turnoverPct, circValue,
// totalValue and prevClose. Every field the list does not carry is 0.

#include <cstdint>
#include <string>

namespace Core {

struct QuoteRecord {
    uint32_t id = 0;
    std::wstring code;
    std::wstring name;
    float changePct = 0;
    double last = 0;
    double change = 0;
    double bid = 0;
    double ask = 0;
    double average = 0;
    uint32_t curVolume = 0;
    uint32_t totalVolume = 0;
    uint32_t reserved1 = 0;
    float turnoverPct = 0;
    double prevClose = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double amount = 0;
    float amplitudePct = 0;
    float volumeRatio = 0;
    uint32_t totalBidVolume = 0;
    uint32_t totalAskVolume = 0;
    uint32_t stock = 0;
    double bidPrice[5] = {};
    uint32_t bidVolume[5] = {};
    double askPrice[5] = {};
    uint32_t askVolume[5] = {};
    uint32_t avgVolume5d = 0;
    double limitUp = 0;
    double limitDown = 0;
    double circValue = 0;
    double totalValue = 0;

    bool operator==(const QuoteRecord&) const = default;
};

} // namespace Core
