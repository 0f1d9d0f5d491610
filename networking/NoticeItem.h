#pragma once
// A notice of the exchange, shown by the status bar's ticker.

#include <string>

namespace Networking {

struct NoticeItem {
    std::wstring title;
    std::wstring url;  // the page the ticker opens
};

} // namespace Networking
