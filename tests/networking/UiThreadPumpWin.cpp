/*
 * Runs a message loop on the test's own thread so that the client's notices can be waited for with
 * a time limit. The constructor registers the calling thread with the client, so the pump must be
 * created on the thread that later pumps. Both waiting loops take messages through TakeMessage;
 * they differ in that PumpUntil answers a notice with DispatchResults, while SwallowNotice drops
 * it.
 */
#include "UiThreadPump.h"

#include <windows.h>

#include "networking/ResultCodes.h"

namespace Networking::Testing {

UiThreadPump::UiThreadPump(RestApi& client)
    : client_(client)
{
    // A thread gets its message queue with its first message call.
    MSG message;
    // Comes before the thread id is handed out: posting to a thread that has no queue yet fails,
    // and the notice would be lost.
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    client_.SetResultThread(GetCurrentThreadId());
}

bool UiThreadPump::TakeMessage(unsigned int& id)
{
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            return false;
    }
    id = message.message;
    // A thread message has no window and is left to the caller; one for a window still has to
    // reach its window procedure.
    if (message.hwnd != nullptr)
        DispatchMessageW(&message);
    return true;
}

bool UiThreadPump::PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // Checked between messages, so a wait can outlast the limit by about one 100 ms round, or
        // by a longer handler.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        unsigned int message = 0;
        if (TakeMessage(message) && message == WM_RESTAPI_RESULT) {
            ++notices_;
            client_.DispatchResults();
        }
    }
    return true;
}

bool UiThreadPump::SwallowNotice(std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() <= deadline) {
        unsigned int message = 0;
        if (TakeMessage(message) && message == WM_RESTAPI_RESULT)
            return true;
    }
    return false;
}

} // namespace Networking::Testing
