#pragma once
// Writes the model's records in the server's layouts (basic quote, five-level
// quote, master-list record, category), for tests, the benchmark and the
// stand-in server.

#include <string>

#include "core/CategoryRecord.h"
#include "core/CommodityInfo.h"
#include "core/QuoteRecord.h"
#include "foundation/TextConversion.h"
#include "tests/core/MVEBodyBuilder.h"

namespace MarketDataTesting {

inline void WriteCategory(MVEBodyBuilder& body, const Core::CategoryRecord& category)
{
    body.U32(category.id).String(pando::Utility::WideToUtf8(category.name));
}

inline void WriteBasicQuote(MVEBodyBuilder& body, const Core::QuoteRecord& q)
{
    body.U32(q.id)
        .String(pando::Utility::WideToUtf8(q.code))
        .String(pando::Utility::WideToUtf8(q.name))
        .Float(q.changePct)
        .Double(q.last)
        .Double(q.change)
        .Double(q.bid)
        .Double(q.ask)
        .Double(q.average)
        .U32(q.curVolume)
        .U32(q.totalVolume)
        .U32(q.reserved1)
        .Float(q.turnoverPct)
        .Double(q.prevClose)
        .Double(q.open)
        .Double(q.high)
        .Double(q.low)
        .Double(q.amount)
        .Float(q.amplitudePct)
        .Float(q.volumeRatio)
        .U32(q.totalBidVolume)
        .U32(q.totalAskVolume)
        .U32(q.stock);
}

// version 1 (command 16) or 2 (command 18, with prevClose).
inline void WriteDepthQuote(MVEBodyBuilder& body, const Core::QuoteRecord& q, int version)
{
    body.U32(q.id).String(pando::Utility::WideToUtf8(q.code)).String(pando::Utility::WideToUtf8(q.name));
    for (double price : q.bidPrice)
        body.Double(price);
    for (uint32_t volume : q.bidVolume)
        body.U32(volume);
    for (double price : q.askPrice)
        body.Double(price);
    for (uint32_t volume : q.askVolume)
        body.U32(volume);
    body.U32(q.avgVolume5d)
        .Double(q.limitUp)
        .Double(q.limitDown)
        .Float(q.turnoverPct)
        .Double(q.circValue)
        .Double(q.totalValue);
    if (version >= 2)
        body.Double(q.prevClose);
}

// version 1 (command 6), 2 (command 14) or 3 (command 20).
inline void WriteCommodityInfo(MVEBodyBuilder& body, const Core::CommodityInfo& info, int version)
{
    body.String(pando::Utility::WideToUtf8(info.code))
        .String(pando::Utility::WideToUtf8(info.name))
        .String(pando::Utility::WideToUtf8(info.extraText))
        .U32(info.extraCount)
        .Double(info.extraValue);
    if (version >= 2)
        body.Double(info.limitUp).Double(info.limitDown);
    if (version >= 3)
        body.Double(info.feeRate);
}

} // namespace MarketDataTesting
