// Views::Trade::DataSource::CHistroyOrderDataSource<1>: the deals of a range
// of dates ("历史成交订单"); <0>: the orders ("历史订单"). The web service
// client checks both replies for a lost session.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "trade/datasource/QueryGrid.h"
#include "windowlayer/CStringW.h"

namespace Views::Trade::DataSource {

template <int deals>
class CHistroyOrderDataSource;

template <>
class CHistroyOrderDataSource<1> {
public:
    static void GetTitle(ATL::CStringW& text, COLORREF& colour)
    {
        text = L"历史成交订单";
        colour = kQueryTitleColour;
    }

    static void InitColumns(CGridCtrl& grid) { AddQueryColumns(grid, HistoryDealColumns()); }

    // Returns the request's id (0 when nothing was sent).
    static int Query(CGridCtrl* grid, const std::wstring& startTime, const std::wstring& endTime, int page,
                     std::function<void()> done)
    {
        return SendQuery(done, [&](Networking::RestApi& api) {
            return api.GetHistoryTransaction(
                startTime, endTime, page,
                QueryReply<std::vector<Networking::DealedOrderItem>>(grid, std::move(done), &HistoryDealRow));
        });
    }
};

template <>
class CHistroyOrderDataSource<0> {
public:
    static void GetTitle(ATL::CStringW& text, COLORREF& colour)
    {
        text = L"历史订单";
        colour = kQueryTitleColour;
    }

    static void InitColumns(CGridCtrl& grid) { AddQueryColumns(grid, HistoryOrderColumns()); }

    // Returns the request's id (0 when nothing was sent).
    static int Query(CGridCtrl* grid, const std::wstring& startTime, const std::wstring& endTime, int page,
                     std::function<void()> done)
    {
        return SendQuery(done, [&](Networking::RestApi& api) {
            return api.GetHistoryOrder(
                startTime, endTime, page,
                QueryReply<std::vector<Networking::OrderItem>>(grid, std::move(done), &HistoryOrderRow));
        });
    }
};

}  // namespace Views::Trade::DataSource
