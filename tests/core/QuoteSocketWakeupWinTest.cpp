// The quote socket wakes the user-interface thread: a window given as wake
// target receives WM_QUOTE_SOCKET when the server sends something, without
// any poll or timer.

#include <gtest/gtest.h>

#include <windows.h>

#include "tests/core/ControllerFakes.h"
#include "tests/core/MarketDataStandin.h"
#include "tests/core/ScratchFolder.h"

namespace {

using namespace ControllerTesting;

// Waits (at most about 20 s) for the message to reach the window's queue.
bool WaitForMessage(HWND window, UINT message)
{
    for (int i = 0; i < 200; ++i) {
        MSG msg;
        if (PeekMessageW(&msg, window, message, message, PM_REMOVE))
            return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    }
    return false;
}

TEST(QuoteSocketWakeupTest, ArrivingDataPostTheWakeMessageToTheWindow)
{
    MarketDataTesting::MarketDataStandin standin;
    if (!standin.Running())
        GTEST_SKIP() << "needs the stand-in market-data server";
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ControllerRig rig;
    rig.model.Connection().SetWakeTarget(reinterpret_cast<uintptr_t>(window), Controllers::WM_QUOTE_SOCKET);

    rig.model.ConnectQuoteServer("127.0.0.1", standin.Port());
    ASSERT_TRUE(rig.window.connected);
    EXPECT_TRUE(WaitForMessage(window, Controllers::WM_QUOTE_SOCKET)) << "the on-connect frames";
    // Drop the notices so far, then read: a read re-arms the notice, so a
    // frame the server pushed meanwhile cannot leave the socket silent.
    MSG stale;
    while (PeekMessageW(&stale, window, Controllers::WM_QUOTE_SOCKET, Controllers::WM_QUOTE_SOCKET, PM_REMOVE)) {
    }
    rig.model.Poll();
    Json::Value summary;
    summary["what"] = "summary";
    standin.Control("push", summary);

    EXPECT_TRUE(WaitForMessage(window, Controllers::WM_QUOTE_SOCKET)) << "a pushed frame";
    DestroyWindow(window);
}

} // namespace
