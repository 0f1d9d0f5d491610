// Dialogs::CDialogBase<T, background, caption>: the base of the modal
// dialogs, on top of Utils::CComponentDialog.
//
// - caption 1: the top 50 pixels are a band that drags the window (hit test
//   HTCAPTION above y = 50 in client coordinates) painted by stretching the
//   1 x 50 bitmap 259 across the width; caption 0: no band.
// - The pump: each dialog starts timer ID_TIMER_DIALOG_PUMP (500 ms) in its
//   own initialisation; every tick delivers the queued web-service results
//   and then polls the quote connection (DialogPump), which is how both keep
//   flowing while the dialog's modal loop runs. Other timer ids go on to T
//   and the default.
// - pendingRequestIds: the ids of the web-service requests the dialog sent.
//   CancelPendingRequests marks them as no longer wanted, so late replies do
//   not reach the dialog's callbacks; the dialog calls it in its own close
//   paths, and the base calls it again when the window is destroyed (at
//   WM_DESTROY, and at WM_NCDESTROY for a T whose map keeps WM_DESTROY to
//   itself), so a reply can never reach a dialog that is gone.
//
// T's map chains this one (CHAIN_MSG_MAP(Dialogs::CDialogBase<...>)), which
// chains Utils::CComponentDialog.
#pragma once

#include <windows.h>

#include <deque>

#include "resources/resource.h"
#include "ui/CComponentDialog.h"
#include "ui/DialogPump.h"
#include "windowlayer/MessageMap.h"
#include "windowlayer/Module.h"

namespace Dialogs {

constexpr int kCaptionBandHeight = 50;

template <class T, COLORREF background, int caption>
class CDialogBase : public Utils::CComponentDialog<T, background> {
public:
    using ComponentDialog = Utils::CComponentDialog<T, background>;

    HBRUSH whiteBrush;
    HBRUSH bandBrush;
    std::deque<int> pendingRequestIds;

    CDialogBase()
        : whiteBrush(::CreateSolidBrush(0xFFFFFF)), bandBrush(caption == 1 ? ::CreateSolidBrush(0xF9F8F5) : nullptr)
    {
        this->defaultControlBrush_ = whiteBrush;
    }

    ~CDialogBase()
    {
        CancelPendingRequests();
        ::DeleteObject(whiteBrush);
        if (bandBrush != nullptr) {
            ::DeleteObject(bandBrush);
        }
        if (bandBitmap_ != nullptr) {
            ::DeleteObject(bandBitmap_);
        }
    }

    // Oldest first: each id is marked as no longer wanted and leaves the list.
    void CancelPendingRequests()
    {
        while (!pendingRequestIds.empty()) {
            const int id = pendingRequestIds.front();
            pendingRequestIds.pop_front();
            DialogPump::CancelRequest(id);
        }
    }

    // Ends a modal dialog for good: its pump timer stops and the replies it
    // still waits for are cancelled before the modal loop returns `result`.
    void CloseDialog(int result)
    {
        auto* self = static_cast<T*>(this);
        ::KillTimer(self->m_hWnd, ID_TIMER_DIALOG_PUMP);
        CancelPendingRequests();
        self->EndDialog(result);
    }

    BEGIN_MSG_MAP(CDialogBase)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
        MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_NCDESTROY, OnDestroy)
        CHAIN_MSG_MAP(ComponentDialog)
    END_MSG_MAP()

    LRESULT OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        HDC dc = reinterpret_cast<HDC>(wParam);
        this->FillBackground(dc);
        if (caption == 1) {
            PaintCaptionBand(dc);
        }
        return 1;
    }

private:
    LRESULT OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& handled)
    {
        if (caption != 1) {
            handled = FALSE;
            return 0;
        }
        POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::ScreenToClient(static_cast<T*>(this)->m_hWnd, &point);
        return point.y < kCaptionBandHeight ? HTCAPTION : HTCLIENT;
    }

    LRESULT OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        if (wParam != ID_TIMER_DIALOG_PUMP) {
            handled = FALSE;
            return 0;
        }
        DialogPump::Tick();
        return 0;
    }

    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        CancelPendingRequests();
        handled = FALSE;  // the mix-ins and the default see it too
        return 0;
    }

    void PaintCaptionBand(HDC dc)
    {
        if (bandBitmap_ == nullptr) {
            bandBitmap_ = ::LoadBitmapW(ATL::GetResourceInstance(), MAKEINTRESOURCEW(IDB_CAPTION_BAND));
        }
        BITMAP info{};
        if (bandBitmap_ == nullptr || ::GetObjectW(bandBitmap_, sizeof info, &info) == 0) {
            return;  // the plain background stays
        }
        RECT client{};
        ::GetClientRect(static_cast<T*>(this)->m_hWnd, &client);
        HDC memory = ::CreateCompatibleDC(dc);
        HGDIOBJ previous = ::SelectObject(memory, bandBitmap_);
        ::StretchBlt(dc, 0, 0, client.right - client.left, info.bmHeight, memory, 0, 0, 1, info.bmHeight, SRCCOPY);
        ::SelectObject(memory, previous);
        ::DeleteDC(memory);
    }

    HBITMAP bandBitmap_ = nullptr;
};

}  // namespace Dialogs
