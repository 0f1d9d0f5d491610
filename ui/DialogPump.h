// What a modal dialog's 500 ms pump (timer ID_TIMER_DIALOG_PUMP) runs, and
// how a dialog withdraws the web-service requests it no longer wants.
//
// The pump delivers the web service's queued results and then polls the
// quote connection; the shell installs both at start-up (the web service
// client's DispatchResults and the market-data model's Poll), tests install
// fakes. The request canceller marks one request id as no longer wanted in
// the web service client's pending map (when the id is there).
//
// Portable: no window types.
#pragma once

#include <functional>

namespace Dialogs {

constexpr unsigned ID_TIMER_DIALOG_PUMP = 90001;
constexpr unsigned DIALOG_PUMP_INTERVAL_MS = 500;

class DialogPump {
public:
    using Handler = std::function<void()>;
    using RequestCanceller = std::function<void(int requestId)>;

    static void SetHandlers(Handler dispatchResults, Handler pollQuotes);
    static void SetRequestCanceller(RequestCanceller canceller);

    // One tick: the queued results first, then one poll. A missing handler
    // is skipped.
    static void Tick();
    static void CancelRequest(int requestId);
};

}  // namespace Dialogs
