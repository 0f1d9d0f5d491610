#pragma once
// Makes the test's thread the client's user-interface thread: it owns a
// message queue, receives WM_RESTAPI_RESULT and dispatches the results the
// way the main window's message filter does.

#include <chrono>
#include <functional>

#include "networking/RestApi.h"

namespace Networking::Testing {

class UiThreadPump {
public:
    explicit UiThreadPump(RestApi& client);

    // Takes the thread's messages and dispatches on every WM_RESTAPI_RESULT
    // until done() holds; false when it still does not after the limit.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30));
    // Takes the next WM_RESTAPI_RESULT without dispatching, as a modal
    // loop that owns no window for it would; false when none came.
    bool SwallowNotice(std::chrono::seconds limit = std::chrono::seconds(30));

    int Notices() const { return notices_; }

private:
    // Waits up to 100 ms for a posted message; true when one was taken.
    bool TakeMessage(unsigned int& message);

    RestApi& client_;
    int notices_ = 0;
};

} // namespace Networking::Testing
