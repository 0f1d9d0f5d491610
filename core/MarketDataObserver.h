#pragma once
// What the market-data model tells its observer (the main window's controller
// part, which forwards to the windows that exist). Core::ClientCore is a
// template over the observer type, so the calls are not virtual; this class
// lists the operations an observer must have and does nothing in each, for
// programs and tests that need no windows.
//
// Every call happens on the user-interface thread, inside the handling of
// one frame and before the next frame is cut. Row indices address the model's
// quote rows as they are after the merge (Core::MarketDataModel::QuoteAt).

#include <cstdint>
#include <string>
#include <vector>

#include "ChartUpdateKind.h"
#include "CommodityData.h"

namespace Core {

class NullMarketDataObserver {
public:
    // The category list was replaced (the category bar rebuilds its buttons).
    void OnCategoriesChanged() {}
    // The rows of the quotes board were replaced as a whole (the board's
    // grid is laid out again).
    void OnQuotesReset() {}
    // Some rows changed, in the order merged; an index may repeat.
    void OnQuotesChanged(const std::vector<int>& /*rows*/) {}
    // Part of the current commodity's data changed, or was replaced.
    void OnCommodityDataUpdated(CommodityData& /*commodity*/, ChartUpdateKind /*kind*/) {}
    void OnCommodityDataReset(CommodityData& /*commodity*/, ChartUpdateKind /*kind*/) {}
    // The current commodity's quote or order book changed (the trade window).
    void OnCommodityQuoteUpdated(CommodityData& /*commodity*/) {}
    // The market summary arrived: volume and turnover in units of 10 000.
    void OnTurnover(uint64_t /*volume*/, double /*amountInTenThousands*/) {}
    // The server's version message.
    void OnVersionInfo(const std::wstring& /*downloadUrl*/, const std::wstring& /*minVersion*/,
                       const std::wstring& /*latestVersion*/) {}
    // The quote connection is up; an attempt failed or the connection was
    // lost (the socket layer's code and text); it was closed politely.
    template <class Model>
    void OnConnected(Model& /*model*/) {}
    template <class Model>
    void OnConnectionError(Model& /*model*/, int /*code*/, const std::wstring& /*text*/) {}
    template <class Model>
    void OnDisconnected(Model& /*model*/) {}
};

} // namespace Core
