/*
 * Keeps one process-wide handler that may answer a modal run; with none installed the caller gets
 * nullopt, which differs from an answer of 0.
 */
#include "windowlayer/ModalRuns.h"

namespace ATL {
namespace {

ModalRunHandler& CurrentHandler()
{
    static ModalRunHandler handler;
    return handler;
}

}  // namespace

std::optional<INT_PTR> AskModalRunHandler(const ModalRunRequest& request)
{
    if (const ModalRunHandler& handler = CurrentHandler()) {
        return handler(request);
    }
    return std::nullopt;
}

ModalRunHandler SetModalRunHandler(ModalRunHandler handler)
{
    ModalRunHandler previous = std::move(CurrentHandler());
    // The moved-from handler has an unspecified state until this assignment.
    CurrentHandler() = std::move(handler);
    return previous;
}

}  // namespace ATL
