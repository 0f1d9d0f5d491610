/*
 * Runs dialogs from templates and turns a handler's outcome into what a dialog procedure must
 * return. RunModal and CreateModeless both refuse an object that already has a window, announce
 * the object for binding, create the dialog with StaticDialogProc and then clear the announcement.
 * Messages enter through StaticDialogProc.
 */
#include "windowlayer/CDialogImpl.h"

#include "windowlayer/DialogKeys.h"
#include "windowlayer/ModalRuns.h"
#include "windowlayer/Module.h"
#include "windowlayer/WindowBinding.h"

namespace ATL {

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
    // The handler is asked before the window check, so its answer is returned even when the object
    // already has a window.
    if (const std::optional<INT_PTR> answer = AskModalRunHandler(ModalRunRequest{owner, templateId, className, dialog})) {
        return *answer;
    }
    if (*handle_ != nullptr) {
        return -1;  // the object already has a window
    }
    AnnounceBinding();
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
    AnnounceBinding();
    HWND hwnd = ::CreateDialogParamW(GetResourceInstance(), MAKEINTRESOURCEW(templateId), parent,
                                     &CDialogImplCore::StaticDialogProc, initParam);
    // A failed creation may never have delivered a message to bind to, so the announcement is
    // withdrawn rather than left for a later window.
    detail::ClearPendingBinding();
    return hwnd;
}

INT_PTR CALLBACK CDialogImplCore::StaticDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A dispatch without a value becomes FALSE, which leaves the message to the dialog manager.
    return static_cast<INT_PTR>(
        DispatchToObject(hwnd, message, wParam, lParam, detail::BindingKind::Dialog).value_or(FALSE));
}

LRESULT CDialogImplCore::ProcedureResult(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL handled,
                                         LRESULT result)
{
    if (!handled) {
        if (CancelOnFocusLessEscape(hwnd, message, wParam, lParam)) {
            return TRUE;
        }
        // Unhandled WM_INITDIALOG: let the dialog manager set the focus.
        return message == WM_INITDIALOG ? TRUE : FALSE;
    }
    if (ReturnsResultDirectly(message)) {
        return result;
    }
    // The handler may have destroyed the dialog, so the handle is tested before the result is
    // stored in it.
    if (::IsWindow(hwnd)) {
        ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
    }
    return TRUE;
}

}  // namespace ATL
