// Views::Trade::DataSource::CAccountLogDataSource: deposits and withdrawals
// of a range of dates ("资金流水"); the web service client checks its
// replies for a lost session.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "trade/datasource/QueryGrid.h"
#include "windowlayer/CStringW.h"

namespace Views::Trade::DataSource {

class CAccountLogDataSource {
public:
    static void GetTitle(ATL::CStringW& text, COLORREF& colour)
    {
        text = L"资金流水";
        colour = kQueryTitleColour;
    }

    static void InitColumns(CGridCtrl& grid) { AddQueryColumns(grid, FundFlowColumns()); }

    // Returns the request's id (0 when nothing was sent).
    static int Query(CGridCtrl* grid, const std::wstring& startTime, const std::wstring& endTime, int page,
                     std::function<void()> done)
    {
        return SendQuery(done, [&](Networking::RestApi& api) {
            return api.GetFundList(
                startTime, endTime, page,
                QueryReply<std::vector<Networking::FundFlowItem>>(grid, std::move(done), &FundFlowRow));
        });
    }
};

}  // namespace Views::Trade::DataSource
