#include "windowlayer/CDialogImpl.h"

#include <exception>

#include "windowlayer/ModalRuns.h"
#include "windowlayer/Module.h"
#include "windowlayer/WindowBinding.h"

namespace ATL {

using detail::BindingKind;

bool CDialogImplCore::ReturnsResultDirectly(UINT message)
{
    switch (message) {
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return true;
    default:
        return false;
    }
}

INT_PTR CDialogImplCore::RunModal(UINT templateId, HWND owner, LPARAM initParam, const char* className, void* dialog)
{
    if (const std::optional<INT_PTR> answer = AskModalRunHandler(ModalRunRequest{owner, templateId, className, dialog})) {
        return *answer;
    }
    if (*handle_ != nullptr) {
        return -1;  // the object already has a window
    }
    detail::SetPendingBinding(BindingKind::Dialog, this);
    const INT_PTR result = ::DialogBoxParamW(GetResourceInstance(), MAKEINTRESOURCEW(templateId), owner,
                                             &CDialogImplCore::StaticDialogProc, initParam);
    detail::ClearPendingBinding();
    return result;
}

HWND CDialogImplCore::CreateModeless(UINT templateId, HWND parent, LPARAM initParam)
{
    if (*handle_ != nullptr) {
        return nullptr;
    }
    detail::SetPendingBinding(BindingKind::Dialog, this);
    HWND hwnd = ::CreateDialogParamW(GetResourceInstance(), MAKEINTRESOURCEW(templateId), parent,
                                     &CDialogImplCore::StaticDialogProc, initParam);
    detail::ClearPendingBinding();
    return hwnd;
}

INT_PTR CALLBACK CDialogImplCore::StaticDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<CDialogImplCore*>(detail::BoundObject(hwnd, BindingKind::Dialog));
    if (self == nullptr) {
        self = static_cast<CDialogImplCore*>(detail::TakePendingBinding(BindingKind::Dialog));
        if (self == nullptr) {
            return FALSE;
        }
        detail::BindObject(hwnd, BindingKind::Dialog, self);
        *self->handle_ = hwnd;
    }
    return self->Dispatch(hwnd, message, wParam, lParam);
}

INT_PTR CDialogImplCore::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG current{};
    current.hwnd = hwnd;
    current.message = message;
    current.wParam = wParam;
    current.lParam = lParam;
    const MSG* outer = currentMessage_;
    currentMessage_ = &current;

    LRESULT result = 0;
    BOOL handled = FALSE;
    RunGuarded([&] { handled = ProcessWindowMessage(hwnd, message, wParam, lParam, result, 0); });
    currentMessage_ = outer;

    if (message == WM_NCDESTROY) {
        LetGoOfWindow(hwnd);
    }
    if (finalMessagePending_ && outer == nullptr) {
        finalMessagePending_ = false;
        RunGuarded([&] { OnFinalMessage(hwnd); });  // may delete this
    }

    if (!handled) {
        // Unhandled WM_INITDIALOG: let the dialog manager set the focus.
        return message == WM_INITDIALOG ? TRUE : FALSE;
    }
    if (ReturnsResultDirectly(message)) {
        return static_cast<INT_PTR>(result);
    }
    if (::IsWindow(hwnd)) {
        ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
    }
    return TRUE;
}

void CDialogImplCore::LetGoOfWindow(HWND hwnd)
{
    detail::UnbindObject(hwnd, BindingKind::Dialog);
    *handle_ = nullptr;
    finalMessagePending_ = true;
}

void CDialogImplCore::ReleaseWindow()
{
    HWND hwnd = *handle_;
    if (hwnd == nullptr || !::IsWindow(hwnd) || detail::BoundObject(hwnd, BindingKind::Dialog) != this) {
        return;
    }
    // The object is going away: the window must not reach it any more.
    detail::UnbindObject(hwnd, BindingKind::Dialog);
    *handle_ = nullptr;
    ::DestroyWindow(hwnd);
}

}  // namespace ATL
