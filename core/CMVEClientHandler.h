#pragma once
// The quote connection's frame handler: applies each decoded frame to the
// market-data model and then notifies the model's observer, on the same call
// and before the next frame is cut. The frames about the current commodity
// are applied by CommodityFrameApplier.
//
// A record that the end of the body cuts short is dropped. In the bodies of
// a single record (commands 4, 13, 15) a field cut short reads as 0 or the
// empty text, and the frame is dropped only when a field it shows or uses
// would be wrong that way. A record of a quote list or of the master list
// whose code is past Core::kCodeLimit is dropped, the records around it kept,
// and so is a listed-orders page whose code is. Command 17 and unknown
// numbers are ignored. The handler is a template over the model,
// Core::ClientCore<...>, which is itself a template over its observer.

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CMVEProtocol.h"
#include "CodeBound.h"
#include "CommodityFrameApplier.h"
#include "ListedOrdersPage.h"
#include "MVECommand.h"
#include "MVERecordReader.h"
#include "MarketSummary.h"
#include "foundation/Clock.h"

namespace Networking {

template <class Model>
class CMVEClientHandler : public MVEConnectionHandler {
public:
    explicit CMVEClientHandler(Model& model) : model_(model) {}

    void OnPacket(const MVEPacket& packet) override
    {
        MVEBodyReader reader(packet.body);
        switch (static_cast<MVECommand>(packet.command)) {
        case MVECommand::CategoryList:
            OnCategoryList(reader);
            break;
        case MVECommand::QuoteList:
            OnQuoteList(reader, 0);
            break;
        case MVECommand::DepthQuoteList:
            OnQuoteList(reader, 1);
            break;
        case MVECommand::DepthQuoteListV2:
            OnQuoteList(reader, 2);
            break;
        case MVECommand::VersionInfo:
            OnVersionInfo(reader);
            break;
        case MVECommand::CommodityText:
            model_.NotifyCommodity(CommodityFrameApplier(model_).ApplyText(reader));
            break;
        case MVECommand::ExchangeInfo:
            model_.NotifyCommodity(CommodityFrameApplier(model_).ApplyDetail(reader));
            break;
        case MVECommand::Ticks:
            model_.NotifyCommodity(CommodityFrameApplier(model_).ApplyTicks(reader));
            break;
        case MVECommand::OrderSummary:
            model_.NotifyCommodity(CommodityFrameApplier(model_).ApplyOrderBook(reader));
            break;
        case MVECommand::MinuteData:
            model_.NotifyCommodity(CommodityFrameApplier(model_).ApplyMinutes(reader));
            break;
        case MVECommand::PriceTable:
            model_.NotifyCommodity(CommodityFrameApplier(model_).ApplyPriceTable(reader));
            break;
        case MVECommand::KLineData:
            model_.NotifyCommodity(CommodityFrameApplier(model_).ApplyBars(reader));
            break;
        case MVECommand::CommodityList:
            OnCommodityList(reader, 1);
            break;
        case MVECommand::CommodityListV2:
            OnCommodityList(reader, 2);
            break;
        case MVECommand::CommodityListV3:
            OnCommodityList(reader, 3);
            break;
        case MVECommand::ClosedDates:
            OnClosedDates(reader);
            break;
        case MVECommand::MarketSummary:
            OnMarketSummary(reader);
            break;
        case MVECommand::ServerTime:
            OnServerTime(reader);
            break;
        case MVECommand::ListedOrders:
            OnListedOrders(reader);
            break;
        default:
            break;
        }
    }

private:
    void OnCategoryList(MVEBodyReader& reader)
    {
        std::vector<Core::CategoryRecord> categories;
        Core::CategoryRecord category;
        while (!reader.AtEnd() && ReadCategoryRecord(reader, category))
            categories.push_back(std::move(category));
        model_.ReplaceCategories(std::move(categories));
        model_.NotifyCategoriesChanged();
        model_.SendHeldSubscription();
    }

    // depthVersion 0 reads basic quotes (layout B), 1 and 2 the versions of
    // the five-level quote (layout Q).
    void OnQuoteList(MVEBodyReader& reader, int depthVersion)
    {
        const std::set<std::wstring>* filter = model_.QuoteFilter();
        std::vector<int> rows;
        Core::QuoteRecord record;
        if (!filter) {
            // The codes and names stay bytes until a row needs their text.
            std::string_view code;
            std::string_view name;
            while (!reader.AtEnd()) {
                const bool complete = depthVersion == 0
                                          ? ReadBasicQuoteBytes(reader, record, code, name)
                                          : ReadDepthQuoteBytes(reader, depthVersion, record, code, name);
                if (!complete)
                    break;
                if (!quoteCodes_.Keeps(code))
                    continue;
                rows.push_back(model_.MergeQuoteBytes(code, name, record, static_cast<int>(rows.size())));
            }
            model_.NotifyQuotesChanged(rows);
            return;
        }
        while (!reader.AtEnd()) {
            const bool complete =
                depthVersion == 0 ? ReadBasicQuote(reader, record) : ReadDepthQuote(reader, depthVersion, record);
            if (!complete)
                break;
            if (!quoteCodes_.Keeps(record.code) || !filter->count(record.code))
                continue;
            rows.push_back(model_.MergeQuote(record));
        }
        model_.NotifyQuotesChanged(rows);
    }

    // A text cut short is empty; an empty version reads as 0.0.0 and asks
    // for no upgrade, so a cut message can only ask for less.
    void OnVersionInfo(MVEBodyReader& reader)
    {
        const std::wstring downloadUrl = reader.ReadString();
        const std::wstring latestVersion = reader.ReadString();
        const std::wstring minVersion = reader.ReadString();
        model_.NotifyVersionInfo(downloadUrl, minVersion, latestVersion);
    }

    void OnCommodityList(MVEBodyReader& reader, int version)
    {
        model_.commodities.clear();
        Core::CommodityInfo info;
        while (!reader.AtEnd() && ReadCommodityInfo(reader, version, info)) {
            if (!masterCodes_.Keeps(info.code))
                continue;
            const std::wstring code = info.code;
            model_.commodities[code] = std::move(info);
        }
    }

    void OnClosedDates(MVEBodyReader& reader)
    {
        std::set<int64_t> dates;
        while (!reader.AtEnd()) {
            const int64_t date = reader.ReadInt64();
            if (reader.Failed())
                break;
            dates.insert(date);
        }
        model_.closedDates = std::move(dates);
    }

    void OnMarketSummary(MVEBodyReader& reader)
    {
        Core::MarketSummary summary;
        summary.turnoverAmount = reader.ReadDouble();
        summary.volume = reader.ReadInt64();
        // The status bar would show a cut amount or volume as a false 0.
        if (reader.Failed())
            return;
        summary.value3 = reader.ReadDouble();
        summary.value4 = reader.ReadDouble();
        model_.marketSummary = summary;
        model_.NotifyMarketSummary();
    }

    // Only the first field, the time, is used; the second may be cut short.
    void OnServerTime(MVEBodyReader& reader)
    {
        const int64_t serverSeconds = reader.ReadInt64();
        if (reader.Failed())
            return;
        model_.SetServerTime(serverSeconds);
    }

    void OnListedOrders(MVEBodyReader& reader)
    {
        Core::ListedOrdersPage page;
        page.code = reader.ReadString();
        // A body that ends after the code is an empty page.
        const uint8_t flag = reader.AtEnd() ? 0 : reader.ReadU8();
        page.totalCount = reader.AtEnd() ? 0 : reader.ReadU32();
        if (reader.Failed() || !listedOrderCodes_.Keeps(page.code))
            return;
        Core::ListedOrder order;
        while (!reader.AtEnd() && ReadListedOrder(reader, order)) {
            order.flag = flag;
            page.orders.push_back(std::move(order));
        }
        page.receiveTime = pando::Utility::CurrentTime();
        model_.SetListedOrders(std::move(page));
    }

    Model& model_;
    // The readers of codes of this connection; each logs its first drop.
    Core::CodeBound quoteCodes_{"Quote list"};
    Core::CodeBound masterCodes_{"Master list"};
    Core::CodeBound listedOrderCodes_{"Listed orders"};
};

} // namespace Networking
