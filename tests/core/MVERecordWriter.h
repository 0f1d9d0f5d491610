#pragma once
// Writes the model's records in the server's layouts (basic quote, five-level
// quote, master-list record, category, and the records of the current
// commodity), for tests, the benchmark, the fuzz seeds and the stand-in
// server.

#include <cstdint>
#include <string>

#include "core/CategoryRecord.h"
#include "core/CommodityDetail.h"
#include "core/CommodityInfo.h"
#include "core/KLineBar.h"
#include "core/MinutePoint.h"
#include "core/OrderBook.h"
#include "core/QuoteRecord.h"
#include "core/TickRecord.h"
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

// Layout D after the code: name, detail, last tick sequence and, with
// `tail`, flag, baseValue, count1 and count2.
inline void WriteCommodityDetail(MVEBodyBuilder& body, const std::string& nameUtf8, const Core::CommodityDetail& d,
                                 uint32_t sequence, bool tail = true)
{
    body.String(nameUtf8)
        .U32(d.innerVolume)
        .U32(d.outerVolume)
        .Double(d.prevClose)
        .Double(d.totalValue)
        .Double(d.totalQuantity)
        .Double(d.last)
        .Double(d.change)
        .Double(d.changeRatio)
        .Double(d.open)
        .Double(d.high)
        .Double(d.low)
        .U32(d.totalVolume)
        .U32(d.curVolume)
        .Double(d.amount)
        .Float(d.turnoverPct)
        .U32(sequence);
    if (tail)
        body.U8(d.flag).Double(d.baseValue).U32(d.count1).U32(d.count2);
}

inline void WriteTick(MVEBodyBuilder& body, uint32_t sequence, const Core::TickRecord& tick)
{
    body.U32(sequence).Int64(tick.time).Double(tick.price).U32(tick.volume);
}

inline void WriteMinutePoint(MVEBodyBuilder& body, const Core::MinutePoint& point)
{
    body.Int64(point.time).Double(point.price).Double(point.averagePrice).U32(point.volume);
}

inline void WriteKLineBar(MVEBodyBuilder& body, const Core::KLineBar& bar)
{
    body.Int64(bar.time)
        .Double(bar.high)
        .Double(bar.low)
        .Double(bar.open)
        .Double(bar.close)
        .U32(bar.volume)
        .Double(bar.amount)
        .Double(bar.changeRatio)
        .Double(bar.aggregate)
        .Double(bar.amplitude);
}

inline void WriteOrderBook(MVEBodyBuilder& body, const Core::OrderBook& book)
{
    for (double price : book.price)
        body.Double(price);
    for (uint32_t volume : book.volume)
        body.U32(volume);
}

} // namespace MarketDataTesting
