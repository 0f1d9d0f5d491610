#pragma once
// Readers of the repeated records of the market-data bodies. Each starts from
// a zeroed record, so the fields a layout does not carry are 0, and returns
// false when the end of the body cut the record short (drop it then).

#include <cstdint>
#include <string>
#include <string_view>

#include "CategoryRecord.h"
#include "CommodityDetail.h"
#include "CommodityInfo.h"
#include "KLineBar.h"
#include "ListedOrder.h"
#include "MVEBodyReader.h"
#include "MinutePoint.h"
#include "OrderBook.h"
#include "QuoteRecord.h"
#include "TickRecord.h"

namespace Networking {

// Command 1: uint32 id; string name.
bool ReadCategoryRecord(MVEBodyReader& reader, Core::CategoryRecord& record);

// Layout B, the basic quote (command 2).
bool ReadBasicQuote(MVEBodyReader& reader, Core::QuoteRecord& record);

// Layout Q, the five-level quote: version 1 (command 16) or 2 (command 18,
// which adds prevClose).
bool ReadDepthQuote(MVEBodyReader& reader, int version, Core::QuoteRecord& record);

// The same two layouts with the code and the name left as their bytes (see
// MVEBodyReader::ReadText) and the record's code and name left empty.
bool ReadBasicQuoteBytes(MVEBodyReader& reader, Core::QuoteRecord& record, std::string_view& code,
                         std::string_view& name);
bool ReadDepthQuoteBytes(MVEBodyReader& reader, int version, Core::QuoteRecord& record, std::string_view& code,
                         std::string_view& name);

// Layout M, the master-list record: version 1 (command 6), 2 (command 14,
// adds the limit prices) or 3 (command 20, adds the fee rate).
bool ReadCommodityInfo(MVEBodyReader& reader, int version, Core::CommodityInfo& record);

// One entry of command 19: string; int64; string; double price; uint32
// quantity. The flag comes from the page header and is set by the caller.
bool ReadListedOrder(MVEBodyReader& reader, Core::ListedOrder& record);

// Layout D after the code (command 5): the name, the detail record and the
// sequence of the last tick it includes. The tail (flag, baseValue, count1,
// count2) is read while bytes remain; a tail field cut short reads 0. False
// when the fixed part is cut short.
bool ReadCommodityDetail(MVEBodyReader& reader, std::wstring& name, Core::CommodityDetail& detail,
                         uint32_t& sequence);

// One tick of command 7: uint32 sequence; int64 time; double price; uint32
// volume.
bool ReadTick(MVEBodyReader& reader, uint32_t& sequence, Core::TickRecord& tick);

// One point of command 9: int64 time; double price; double average; uint32
// volume.
bool ReadMinutePoint(MVEBodyReader& reader, Core::MinutePoint& point);

// One level of command 10: int32 price in hundredths; uint32 volume.
bool ReadPriceLevel(MVEBodyReader& reader, int32_t& price, uint32_t& volume);

// One bar of command 11: int64 time; double high, low, open, close; uint32
// volume; double amount, changeRatio, aggregate, amplitude.
bool ReadKLineBar(MVEBodyReader& reader, Core::KLineBar& bar);

// The book of command 8: ten prices, then ten volumes.
bool ReadOrderBook(MVEBodyReader& reader, Core::OrderBook& book);

} // namespace Networking
