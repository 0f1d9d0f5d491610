// Views::Trade::DataSource::CPurchaseQueryDataSource: the pre-purchase
// applications of a range of dates ("预购查询").
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "trade/datasource/QueryGrid.h"
#include "windowlayer/CStringW.h"

namespace Views::Trade::DataSource {

// Holds no state; PurchaseQueryColumns and PurchaseQueryRow must list their fields in the same
// order.
class CPurchaseQueryDataSource {
public:
    static void GetTitle(ATL::CStringW& text, COLORREF& colour)
    {
        text = L"预购查询";
        colour = kQueryTitleColour;
    }

    static void InitColumns(CGridCtrl& grid) { AddQueryColumns(grid, PurchaseQueryColumns()); }

    // Returns the request's id (0 when nothing was sent).
    static int Query(CGridCtrl* grid, const std::wstring& startTime, const std::wstring& endTime, int page,
                     std::function<void()> done)
    {
        // done is captured by reference and moved into the reply only when this lambda runs.
        // Without a client it is still intact for SendQuery to call.
        return SendQuery(done, [&](Networking::RestApi& api) {
            // The reply keeps the bare grid pointer, so the grid must live until the reply has run
            // or been dropped.
            return api.QueryStocksAssign(
                startTime, endTime, page,
                QueryReply<std::list<Networking::AppliedPurchaseItem>>(grid, std::move(done), &PurchaseQueryRow));
        });
    }
};

}  // namespace Views::Trade::DataSource
