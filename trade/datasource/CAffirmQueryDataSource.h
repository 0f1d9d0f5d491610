// Views::Trade::DataSource::CAffirmQueryDataSource: the allotments offered
// in a range of dates and their confirmation state ("配售查询").
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "trade/datasource/QueryGrid.h"
#include "windowlayer/CStringW.h"

namespace Views::Trade::DataSource {

class CAffirmQueryDataSource {
public:
    static void GetTitle(ATL::CStringW& text, COLORREF& colour)
    {
        text = L"配售查询";
        colour = kQueryTitleColour;
    }

    static void InitColumns(CGridCtrl& grid) { AddQueryColumns(grid, AffirmQueryColumns()); }

    // Returns the request's id (0 when nothing was sent).
    static int Query(CGridCtrl* grid, const std::wstring& startTime, const std::wstring& endTime, int page,
                     std::function<void()> done)
    {
        return SendQuery(done, [&](Networking::RestApi& api) {
            return api.QueryAffirmList(
                startTime, endTime, page,
                QueryReply<std::list<Networking::AffirmListItem>>(grid, std::move(done), &AffirmQueryRow));
        });
    }
};

}  // namespace Views::Trade::DataSource
