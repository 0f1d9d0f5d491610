// Makes the thread the user-interface thread of both stand-in connections,
// the way the shell's main window is: the web service client posts its
// results here, the dialogs' own pump delivers them and polls the quote
// connection, and PumpUntil runs the window messages, the results and the
// quote connection until a condition holds.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <utility>

#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "ui/DialogPump.h"

namespace Views::Trade::Testing {

class StandinsPump {
public:
    StandinsPump(Networking::RestApi& client, std::function<void()> pollQuotes)
        : client_(client), pollQuotes_(std::move(pollQuotes))
    {
        client_.SetResultThread(::GetCurrentThreadId());
        Dialogs::DialogPump::SetHandlers([this] { client_.DispatchResults(); }, [this] { pollQuotes_(); });
        Dialogs::DialogPump::SetRequestCanceller([this](int id) { client_.CancelRequest(id); });
    }

    ~StandinsPump()
    {
        Dialogs::DialogPump::SetHandlers(nullptr, nullptr);
        Dialogs::DialogPump::SetRequestCanceller(nullptr);
    }

    StandinsPump(const StandinsPump&) = delete;
    StandinsPump& operator=(const StandinsPump&) = delete;

    // Takes every waiting message (a result notice delivers the results),
    // then polls the quote connection once.
    void Pump()
    {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.hwnd == nullptr && message.message == WM_RESTAPI_RESULT) {
                client_.DispatchResults();
                continue;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        pollQuotes_();
    }

    // False when the condition still does not hold after the limit.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Pump();
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        return true;
    }

private:
    Networking::RestApi& client_;
    std::function<void()> pollQuotes_;
};

}  // namespace Views::Trade::Testing
