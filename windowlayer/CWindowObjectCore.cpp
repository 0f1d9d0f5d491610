/*
 * Carries each message from the window procedure to the bound object and ends the tie between the
 * two. A lookup by handle finds the object, or the announced one is bound on the spot, and
 * Dispatch runs its map and result policy. Calls can nest, so the current message is kept as a
 * chain through the stack.
 */
#include "windowlayer/CWindowObjectCore.h"

namespace ATL {

std::optional<LRESULT> CWindowObjectCore::DispatchToObject(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                           detail::BindingKind kind)
{
    auto* self = static_cast<CWindowObjectCore*>(detail::BoundObject(hwnd, kind));
    if (self == nullptr) {
        self = static_cast<CWindowObjectCore*>(detail::TakePendingBinding(kind));
        if (self == nullptr) {
            return std::nullopt;
        }
        self->Bind(hwnd);
    }
    return self->Dispatch(hwnd, message, wParam, lParam);
}

void CWindowObjectCore::AnnounceBinding()
{
    detail::SetPendingBinding(kind_, this);
}

void CWindowObjectCore::Bind(HWND hwnd)
{
    detail::BindObject(hwnd, kind_, this);
    *handle_ = hwnd;
}

void CWindowObjectCore::Unbind(HWND hwnd)
{
    detail::UnbindObject(hwnd, kind_);
    *handle_ = nullptr;
}

bool CWindowObjectCore::IsBoundTo(HWND hwnd) const
{
    return detail::BoundObject(hwnd, kind_) == this;
}

LRESULT CWindowObjectCore::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG current{};
    current.hwnd = hwnd;
    current.message = message;
    current.wParam = wParam;
    current.lParam = lParam;
    // A handler may cause another message to the same object; the outer one is restored
    // afterwards, and null marks the outermost call.
    const MSG* outer = currentMessage_;
    currentMessage_ = &current;

    LRESULT result = 0;
    BOOL handled = FALSE;
    RunGuarded([&] { handled = ProcessWindowMessage(hwnd, message, wParam, lParam, result, 0); });
    // Runs before the release below, so WM_NCDESTROY still reaches the original procedure while
    // superProc_ is intact.
    result = ProcedureResult(hwnd, message, wParam, lParam, handled, result);
    currentMessage_ = outer;

    if (message == WM_NCDESTROY) {
        LetGoOfWindow(hwnd);
    }
    // If a WM_COMMAND handler destroys the window, the nested WM_NCDESTROY only sets the flag, and
    // the final call waits until WM_COMMAND finishes. After it only locals may be touched.
    if (finalMessagePending_ && outer == nullptr) {
        finalMessagePending_ = false;
        RunGuarded([&] { OnFinalMessage(hwnd); });  // may delete this
    }
    return result;
}

void CWindowObjectCore::LetGoOfWindow(HWND hwnd)
{
    RestoreProcedure(hwnd);
    Unbind(hwnd);
    finalMessagePending_ = true;
}

void CWindowObjectCore::ReleaseWindow()
{
    HWND hwnd = *handle_;
    if (hwnd == nullptr || !::IsWindow(hwnd) || !IsBoundTo(hwnd)) {
        return;
    }
    // The object is going away: the window must not reach it any more.
    const bool givenBack = RestoreProcedure(hwnd);
    // Unbinding first keeps the messages of DestroyWindow away from an object already in its
    // destructor.
    Unbind(hwnd);
    if (!givenBack) {
        ::DestroyWindow(hwnd);
    }
}

}  // namespace ATL
