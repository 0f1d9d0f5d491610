// What every cause of a lock must leave behind, checked the same way by the
// trade window's tests and the main window's: the lock panel stands alone
// (no panel of the registry shown beside it), nothing outside the open
// paths went to the exchange without a token, and the reply that said the
// session was gone raised its one alarm.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include <json/json.h>

#include "trade/CTradeRootDlg.h"

namespace Views::Trade::Testing {

inline bool IsOpenPath(const std::string& path)
{
    return path.rfind("/api/open/", 0) == 0;
}

inline bool ShownWindow(HWND window)
{
    return window && (::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// `requests`: the stand-in's record since the cause; `alarms`: the "注意"
// boxes seen since then.
inline void ExpectTheLockPanelAlone(const CTradeRootDlg& window, const std::vector<Json::Value>& requests,
                                    std::size_t alarms, std::size_t expectedAlarms)
{
    EXPECT_TRUE(window.locked);
    EXPECT_TRUE(ShownWindow(window.lockPanel.m_hWnd));
    for (const auto& [id, panel] : window.panelCache) {
        const auto* shown = dynamic_cast<const ATL::CWindow*>(panel.get());
        ASSERT_NE(nullptr, shown) << id;
        EXPECT_FALSE(ShownWindow(shown->m_hWnd)) << "panel " << id << " beside the lock";
    }
    for (const Json::Value& request : requests) {
        const std::string path = request["path"].asString();
        EXPECT_TRUE(IsOpenPath(path) || !request["form"]["oauthToken"].asString().empty()) << path;
    }
    EXPECT_EQ(expectedAlarms, alarms) << "\"注意\" boxes";
}

}  // namespace Views::Trade::Testing
