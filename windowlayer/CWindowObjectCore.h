// What windows and dialogs of the layer share: the object bound to its
// window at the window's first message, each message run through the
// message map with the message kept as the current one, the object letting
// go of its window at WM_NCDESTROY with OnFinalMessage after the outermost
// handler returned, and the window destroyed when its object goes first.
//
// Window and dialog procedures differ only in what they return: each kind
// gives its result policy (ProcedureResult). A window of the layer that took
// over an existing window's procedure gives it back (RestoreProcedure)
// instead of destroying it.
#pragma once

#include <windows.h>

#include <optional>

#include "windowlayer/MessageMap.h"
#include "windowlayer/WindowBinding.h"

namespace ATL {

class CWindowObjectCore : public CMessageMap {
public:
    CWindowObjectCore(const CWindowObjectCore&) = delete;
    CWindowObjectCore& operator=(const CWindowObjectCore&) = delete;

    // Called once the window is gone; the object may delete itself here.
    virtual void OnFinalMessage(HWND) {}
    const MSG* GetCurrentMessage() const { return currentMessage_; }

protected:
    CWindowObjectCore(HWND* handle, detail::BindingKind kind) : handle_(handle), kind_(kind) {}
    ~CWindowObjectCore() override = default;

    // The message dispatched to the object bound to the window, or to the
    // object announced for it (bound now); nothing when there is neither.
    static std::optional<LRESULT> DispatchToObject(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                   detail::BindingKind kind);

    // Names this object as the one the next window of its kind created on
    // this thread belongs to.
    void AnnounceBinding();
    void Bind(HWND hwnd);
    void Unbind(HWND hwnd);
    bool IsBoundTo(HWND hwnd) const;
    // Called by the most derived layer class's destructor.
    void ReleaseWindow();

    // Result policy: what the procedure returns for a message, given whether
    // a map handled it and the result the map gave.
    virtual LRESULT ProcedureResult(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL handled,
                                    LRESULT result) = 0;
    // Gives a window whose procedure was taken over its own back; false
    // when the window was not taken over.
    virtual bool RestoreProcedure(HWND) { return false; }

    HWND* handle_;

private:
    LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void LetGoOfWindow(HWND hwnd);

    detail::BindingKind kind_;
    const MSG* currentMessage_ = nullptr;
    bool finalMessagePending_ = false;
};

}  // namespace ATL
