// ATL::CDialogImpl<T>: a dialog from the template T::IDD, with a message map.
//
// DoModal(owner) runs it modally (DialogBoxParam) and returns the code given
// to EndDialog; Create(parent) makes a modeless dialog (the bars, pages and
// panels are modeless children). The object is bound to the window at the
// first message its dialog procedure sees (WM_SETFONT comes before
// WM_INITDIALOG), so handlers may use m_hWnd from then on.
//
// Results: a handled message returns its result through DWLP_MSGRESULT, as
// dialog procedures must, except the messages whose result the dialog
// manager takes directly from the procedure (WM_INITDIALOG, the
// WM_CTLCOLOR* messages, WM_COMPAREITEM, WM_VKEYTOITEM, WM_CHARTOITEM,
// WM_QUERYDRAGICON). A message no map handles gets the dialog manager's
// default processing, except a plain Esc that reaches the dialog while no
// enabled window of it holds the focus (a locked form): that one sends the
// dialog its IDCANCEL, as Esc does with the focus on a control
// (DialogKeys.h).
//
// At WM_NCDESTROY m_hWnd becomes NULL and OnFinalMessage runs, as for
// ATL::CWindowImpl.
//
// Every modal run first asks the modal-run handler (ModalRuns.h), so tests
// can answer a dialog without showing it.
#pragma once

#include <windows.h>

#include <typeinfo>

#include "windowlayer/CWindow.h"
#include "windowlayer/CWindowObjectCore.h"
#include "windowlayer/MessageMap.h"

namespace ATL {

// The shared core with the dialog procedure's result policy, and the modal
// and modeless runs of a template.
class CDialogImplCore : public CWindowObjectCore {
public:
    static INT_PTR CALLBACK StaticDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Whether a dialog procedure hands this message's result back directly
    // rather than through DWLP_MSGRESULT.
    static bool ReturnsResultDirectly(UINT message);

protected:
    explicit CDialogImplCore(HWND* handle) : CWindowObjectCore(handle, detail::BindingKind::Dialog) {}
    ~CDialogImplCore() override = default;

    INT_PTR RunModal(UINT templateId, HWND owner, LPARAM initParam, const char* className, void* dialog);
    HWND CreateModeless(UINT templateId, HWND parent, LPARAM initParam);

private:
    LRESULT ProcedureResult(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL handled,
                            LRESULT result) override;
};

template <class T, class TBase = CWindow>
class CDialogImpl : public TBase, public CDialogImplCore {
public:
    CDialogImpl() : CDialogImplCore(&this->m_hWnd) {}
    ~CDialogImpl() override { ReleaseWindow(); }

    INT_PTR DoModal(HWND owner = ::GetActiveWindow(), LPARAM initParam = 0)
    {
        return RunModal(static_cast<UINT>(T::IDD), owner, initParam, typeid(T).name(), static_cast<T*>(this));
    }

    HWND Create(HWND parent, LPARAM initParam = 0)
    {
        return CreateModeless(static_cast<UINT>(T::IDD), parent, initParam);
    }

    BOOL EndDialog(int result) { return ::EndDialog(this->m_hWnd, result); }
    BOOL DestroyWindow() { return ::DestroyWindow(this->m_hWnd); }
};

// The main window's base: nothing is hosted, so it is a plain dialog.
template <class T, class TBase = CWindow>
using CAxDialogImpl = CDialogImpl<T, TBase>;

}  // namespace ATL
