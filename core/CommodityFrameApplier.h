#pragma once
// Applies the frames about the current commodity (commands 3, 5 and 7 to 11)
// to the market-data model and says which notifications follow, in order.
// A frame for another code than the current one (or any frame while no
// commodity is open), or one whose fixed fields are cut short, changes
// nothing and notifies nobody (a bars frame of another code still answers
// its code's request owed); a repeated record cut short is dropped with
// everything after it.

#include <cstddef>
#include <string>

#include "CommodityNotice.h"
#include "MVEBodyReader.h"
#include "MarketDataModel.h"

namespace Networking {

class CommodityFrameApplier {
public:
    explicit CommodityFrameApplier(Core::MarketDataModel& model);

    Core::CommodityNotices ApplyText(MVEBodyReader& reader);       // command 3
    Core::CommodityNotices ApplyDetail(MVEBodyReader& reader);     // command 5
    Core::CommodityNotices ApplyTicks(MVEBodyReader& reader);      // command 7
    Core::CommodityNotices ApplyOrderBook(MVEBodyReader& reader);  // command 8
    Core::CommodityNotices ApplyMinutes(MVEBodyReader& reader);    // command 9
    Core::CommodityNotices ApplyPriceTable(MVEBodyReader& reader); // command 10
    Core::CommodityNotices ApplyBars(MVEBodyReader& reader);       // command 11

    // The longest text page kept, in UTF-16 units; a longer one is cut to it,
    // ending in "…". The text view lays the page out with word breaks at
    // every resize, which a page of a million characters makes take seconds.
    static constexpr std::size_t kTextPageLimit = 65536;

    // Keys of the update times.
    static constexpr const char* kDetailReceived = "exchangeInfo";
    static constexpr const char* kOrderBookReceived = "orderSummary";

private:
    // Reads the frame's code: true when it was read whole and is the
    // current commodity's (with no commodity open, no frame is).
    bool ReadCurrentCode(MVEBodyReader& reader) const;
    bool IsCurrentCode(const std::wstring& code) const;
    // From the master list when it has both limits, otherwise 10% around
    // the previous close.
    void SetLimitPrices(Core::CommodityDetail& detail) const;
    // Stamps the receipt with the server time; a stamp is at least 1, so
    // that "above 0" always means "received".
    void StampUpdate(const char* key);

    Core::MarketDataModel& model_;
    Core::CommodityData& commodity_;
};

} // namespace Networking
