// What the status bar asks of the program: the notice list from the web
// service and the market-data model's server clock. CMainDlg implements it;
// the tests use a fake.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>

#include "networking/NoticeItem.h"

namespace Views::Bars {

class StatusBarOwner {
public:
    using NoticesCallback =
        std::function<void(int code, const std::wstring& message, const std::list<Networking::NoticeItem>& notices)>;

    virtual ~StatusBarOwner() = default;

    // Networking::RestApi::GetNotices; the callback runs later on the
    // user-interface thread.
    virtual int RequestNotices(NoticesCallback callback) = 0;
    // The server clock in seconds (Core::ClientCore::GetServerTime).
    virtual int64_t ServerTimeSeconds() = 0;
};

}  // namespace Views::Bars
