/*
 * Holds three process-wide callbacks in one static object and runs them on demand. Tick calls the
 * result dispatcher and then the poller, while CancelRequest hands on an id. Setting a callback
 * replaces the earlier one.
 */
#include "ui/DialogPump.h"

#include <utility>

namespace Dialogs {
namespace {

struct PumpHandlers {
    DialogPump::Handler dispatchResults;
    DialogPump::Handler pollQuotes;
    DialogPump::RequestCanceller cancelRequest;
};

PumpHandlers& Handlers()
{
    // Built on the first call, so handlers can be installed even while other static objects are
    // being initialised.
    static PumpHandlers handlers;
    return handlers;
}

}  // namespace

void DialogPump::SetHandlers(Handler dispatchResults, Handler pollQuotes)
{
    Handlers().dispatchResults = std::move(dispatchResults);
    Handlers().pollQuotes = std::move(pollQuotes);
}

void DialogPump::SetRequestCanceller(RequestCanceller canceller)
{
    Handlers().cancelRequest = std::move(canceller);
}

void DialogPump::Tick()
{
    // Copies: a result callback may install other handlers meanwhile.
    const Handler dispatch = Handlers().dispatchResults;
    const Handler poll = Handlers().pollQuotes;
    if (dispatch) {
        dispatch();
    }
    if (poll) {
        poll();
    }
}

void DialogPump::CancelRequest(int requestId)
{
    if (const RequestCanceller& cancel = Handlers().cancelRequest) {
        cancel(requestId);
    }
}

}  // namespace Dialogs
