// What every data source of the date-range query panel does with its grid:
// the columns (centred texts, named after their titles) and the reply that
// replaces the rows, or keeps them and shows "查询失败" with the message.
#pragma once

#include <windows.h>

#include <functional>
#include <span>
#include <string>
#include <utility>

#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "trade/datasource/QueryRows.h"
#include "ui/CGridCtrl.h"

namespace Views::Trade::DataSource {

// The colour of every query panel's title (colour-table entry 8).
inline constexpr COLORREF kQueryTitleColour = 0x999999;

void AddQueryColumns(CGridCtrl& grid, std::span<const QueryColumn> columns);
// Replaces the grid's rows by the rows, in order.
void ShowQueryRows(CGridCtrl& grid, const std::vector<QueryRow>& rows);
// The failed query's message, in a box of its own (no owner window).
void ShowQueryFailure(const std::wstring& message);

// The client the data sources send through; null before it exists.
inline Networking::RestApi* QueryWebService() { return Networking::RestApi::Instance(); }

// The reply handler of a query: rows from the records on success, the
// failure box otherwise, and then `done` in both cases.
template <class Container, class Record = typename Container::value_type>
Networking::RestApi::ItemsCallback<Container> QueryReply(CGridCtrl* grid, std::function<void()> done,
                                                         QueryRow (*rowOf)(const Record&))
{
    return [grid, done = std::move(done), rowOf](int code, const std::wstring& message, const Container& records) {
        if (code != RESCODE_SUCCESS) {
            ShowQueryFailure(message);
        } else if (grid != nullptr) {
            std::vector<QueryRow> rows;
            rows.reserve(records.size());
            for (const Record& record : records) {
                rows.push_back(rowOf(record));
            }
            ShowQueryRows(*grid, rows);
        }
        if (done) {
            done();
        }
    };
}

// Starts the request through the client, or, without one, ends at once.
template <class Send>
int SendQuery(std::function<void()>& done, Send send)
{
    if (Networking::RestApi* api = QueryWebService()) {
        return send(*api);
    }
    if (done) {
        done();
    }
    return 0;
}

}  // namespace Views::Trade::DataSource
