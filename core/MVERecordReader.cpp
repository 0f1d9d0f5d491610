/*
 * Decodes single records from the body cursor into the program's structures. The wire carries no
 * field tags, so the order of the reads is the format: moving or dropping one shifts every field
 * after it. Errors stick in the reader, so a function reads straight through and tests once; after
 * false the output may mix real values with zeros. Quotes are read in two layers: the Bytes
 * functions hand out code and name as views into the body, and their wrappers turn these into
 * text.
 */
#include "MVERecordReader.h"

namespace Networking {

bool ReadCategoryRecord(MVEBodyReader& reader, Core::CategoryRecord& record)
{
    record = Core::CategoryRecord{};
    record.id = reader.ReadU32();
    record.name = NameOf(reader.ReadText());
    return !reader.Failed();
}

bool ReadBasicQuote(MVEBodyReader& reader, Core::QuoteRecord& record)
{
    std::string_view code;
    std::string_view name;
    const bool complete = ReadBasicQuoteBytes(reader, record, code, name);
    // Also runs after a failed read; a view that could not be read is then empty.
    record.code = TextOf(code);
    record.name = NameOf(name);
    return complete;
}

bool ReadDepthQuote(MVEBodyReader& reader, int version, Core::QuoteRecord& record)
{
    std::string_view code;
    std::string_view name;
    const bool complete = ReadDepthQuoteBytes(reader, version, record, code, name);
    record.code = TextOf(code);
    record.name = NameOf(name);
    return complete;
}

bool ReadBasicQuoteBytes(MVEBodyReader& reader, Core::QuoteRecord& record, std::string_view& code,
                         std::string_view& name)
{
    // Clears what an earlier record left behind, including fields this form does not carry, such
    // as limitUp.
    record = Core::QuoteRecord{};
    record.id = reader.ReadU32();
    code = reader.ReadText();
    name = reader.ReadText();
    record.changePct = reader.ReadFloat();
    record.last = reader.ReadDouble();
    record.change = reader.ReadDouble();
    record.bid = reader.ReadDouble();
    record.ask = reader.ReadDouble();
    record.average = reader.ReadDouble();
    record.curVolume = reader.ReadU32();
    record.totalVolume = reader.ReadU32();
    record.reserved1 = reader.ReadU32();
    record.turnoverPct = reader.ReadFloat();
    record.prevClose = reader.ReadDouble();
    record.open = reader.ReadDouble();
    record.high = reader.ReadDouble();
    record.low = reader.ReadDouble();
    record.amount = reader.ReadDouble();
    record.amplitudePct = reader.ReadFloat();
    record.volumeRatio = reader.ReadFloat();
    record.totalBidVolume = reader.ReadU32();
    record.totalAskVolume = reader.ReadU32();
    record.stock = reader.ReadU32();
    return !reader.Failed();
}

bool ReadDepthQuoteBytes(MVEBodyReader& reader, int version, Core::QuoteRecord& record, std::string_view& code,
                         std::string_view& name)
{
    record = Core::QuoteRecord{};
    record.id = reader.ReadU32();
    code = reader.ReadText();
    name = reader.ReadText();
    // The arrays' lengths decide how many values are read, so resizing one in QuoteRecord changes
    // the expected wire layout. Prices and volumes come as separate runs, not in pairs.
    for (double& price : record.bidPrice)
        price = reader.ReadDouble();
    for (uint32_t& volume : record.bidVolume)
        volume = reader.ReadU32();
    for (double& price : record.askPrice)
        price = reader.ReadDouble();
    for (uint32_t& volume : record.askVolume)
        volume = reader.ReadU32();
    record.avgVolume5d = reader.ReadU32();
    record.limitUp = reader.ReadDouble();
    record.limitDown = reader.ReadDouble();
    record.turnoverPct = reader.ReadFloat();
    record.circValue = reader.ReadDouble();
    record.totalValue = reader.ReadDouble();
    // Eight more bytes from version 2 on. With too low a version they would stay unread and be
    // taken for the start of the next record.
    if (version >= 2)
        record.prevClose = reader.ReadDouble();
    return !reader.Failed();
}

bool ReadCommodityInfo(MVEBodyReader& reader, int version, Core::CommodityInfo& record)
{
    record = Core::CommodityInfo{};
    record.code = reader.ReadString();
    record.name = NameOf(reader.ReadText());
    record.extraText = reader.ReadString();
    record.extraCount = reader.ReadU32();
    record.extraValue = reader.ReadDouble();
    // Each version appends to the one before: version 2 adds 16 bytes and version 3 another 8, so
    // the version must match the frame's command.
    if (version >= 2) {
        record.limitUp = reader.ReadDouble();
        record.limitDown = reader.ReadDouble();
    }
    if (version >= 3)
        record.feeRate = reader.ReadDouble();
    return !reader.Failed();
}

bool ReadListedOrder(MVEBodyReader& reader, Core::ListedOrder& record)
{
    // The record on the wire has no flag; the reset leaves it at 0 for the caller to fill in.
    record = Core::ListedOrder{};
    record.text1 = reader.ReadString();
    record.value = reader.ReadInt64();
    record.text2 = reader.ReadString();
    record.price = reader.ReadDouble();
    record.quantity = reader.ReadU32();
    return !reader.Failed();
}

bool ReadCommodityDetail(MVEBodyReader& reader, std::wstring& name, Core::CommodityDetail& detail,
                         uint32_t& sequence)
{
    detail = Core::CommodityDetail{};
    name = NameOf(reader.ReadText());
    detail.innerVolume = reader.ReadU32();
    detail.outerVolume = reader.ReadU32();
    detail.prevClose = reader.ReadDouble();
    detail.totalValue = reader.ReadDouble();
    detail.totalQuantity = reader.ReadDouble();
    detail.last = reader.ReadDouble();
    detail.change = reader.ReadDouble();
    detail.changeRatio = reader.ReadDouble();
    detail.open = reader.ReadDouble();
    detail.high = reader.ReadDouble();
    detail.low = reader.ReadDouble();
    detail.totalVolume = reader.ReadU32();
    detail.curVolume = reader.ReadU32();
    detail.amount = reader.ReadDouble();
    detail.turnoverPct = reader.ReadFloat();
    sequence = reader.ReadU32();
    // The fields up to here are required, and a body that ends within them is rejected. Those
    // below are optional.
    if (reader.Failed())
        return false;
    // Each optional field is read only while bytes remain, so a tail of 9 bytes fills flag and
    // baseValue and leaves both counts at their defaults. A tail that stops inside a field gives
    // it 0 and moves the reader to the end, which skips the rest; the result is still true. This
    // needs the detail to be the last thing in the body, as bytes of a following record would be
    // taken for these fields.
    if (!reader.AtEnd())
        detail.flag = reader.ReadU8();
    if (!reader.AtEnd())
        detail.baseValue = reader.ReadDouble();
    if (!reader.AtEnd())
        detail.count1 = reader.ReadU32();
    if (!reader.AtEnd())
        detail.count2 = reader.ReadU32();
    return true;
}

bool ReadTick(MVEBodyReader& reader, uint32_t& sequence, Core::TickRecord& tick)
{
    // Handed out apart from the tick, which has no reset here: the fields read are overwritten,
    // with 0 once the reader has failed.
    sequence = reader.ReadU32();
    tick.time = reader.ReadInt64();
    tick.price = reader.ReadDouble();
    tick.volume = reader.ReadU32();
    return !reader.Failed();
}

bool ReadMinutePoint(MVEBodyReader& reader, Core::MinutePoint& point)
{
    point.time = reader.ReadInt64();
    point.price = reader.ReadDouble();
    point.averagePrice = reader.ReadDouble();
    point.volume = reader.ReadU32();
    return !reader.Failed();
}

bool ReadPriceLevel(MVEBodyReader& reader, int32_t& price, uint32_t& volume)
{
    // A signed 32-bit integer, unlike the double prices of the other records, and passed on
    // without scaling.
    price = reader.ReadI32();
    volume = reader.ReadU32();
    return !reader.Failed();
}

bool ReadKLineBar(MVEBodyReader& reader, Core::KLineBar& bar)
{
    bar.time = reader.ReadInt64();
    // The wire order is high, low, open, close, while KLineBar declares open, close, high, low;
    // keep the reads in wire order. A bar takes 76 bytes: nine 8-byte values and the 4-byte
    // volume.
    bar.high = reader.ReadDouble();
    bar.low = reader.ReadDouble();
    bar.open = reader.ReadDouble();
    bar.close = reader.ReadDouble();
    bar.volume = reader.ReadU32();
    bar.amount = reader.ReadDouble();
    bar.changeRatio = reader.ReadDouble();
    bar.aggregate = reader.ReadDouble();
    bar.amplitude = reader.ReadDouble();
    return !reader.Failed();
}

bool ReadOrderBook(MVEBodyReader& reader, Core::OrderBook& book)
{
    // All prices come before the first volume, and the array lengths in OrderBook set how many of
    // each are read.
    for (double& price : book.price)
        price = reader.ReadDouble();
    for (uint32_t& volume : book.volume)
        volume = reader.ReadU32();
    return !reader.Failed();
}

} // namespace Networking
