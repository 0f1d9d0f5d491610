// Views::Trade::DataSource::CPurchaseResultDataSource: the results of the
// pre-purchase applications of a range of dates ("预购结果").
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "trade/datasource/QueryGrid.h"
#include "windowlayer/CStringW.h"

namespace Views::Trade::DataSource {

class CPurchaseResultDataSource {
public:
    static void GetTitle(ATL::CStringW& text, COLORREF& colour)
    {
        text = L"预购结果";
        colour = kQueryTitleColour;
    }

    static void InitColumns(CGridCtrl& grid) { AddQueryColumns(grid, PurchaseResultColumns()); }

    // Returns the request's id (0 when nothing was sent).
    static int Query(CGridCtrl* grid, const std::wstring& startTime, const std::wstring& endTime, int page,
                     std::function<void()> done)
    {
        return SendQuery(done, [&](Networking::RestApi& api) {
            return api.QueryPurchaseRequestResult(
                startTime, endTime, page,
                QueryReply<std::list<Networking::PurchaseResultItem>>(grid, std::move(done), &PurchaseResultRow));
        });
    }
};

}  // namespace Views::Trade::DataSource
