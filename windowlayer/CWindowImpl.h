// ATL::CWindowImpl<T>: a window of the program's own, with a message map.
//
//   class CChartView : public ATL::CWindowImpl<CChartView> {
//   public:
//       DECLARE_WND_CLASS_EX(L"ChartView", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, COLOR_WINDOW)
//       BEGIN_MSG_MAP(CChartView)
//           MESSAGE_HANDLER(WM_PAINT, OnPaint)
//       END_MSG_MAP()
//   };
//   view.Create(parent, rect, nullptr, WS_CHILD | WS_VISIBLE, 0, id);
//
// Create registers the window class once (its procedure is the layer's one
// static procedure) and binds the object to the window at its first message.
// SubclassWindow binds an object to an existing window (a button, a static)
// instead; messages the map leaves go to the window's original procedure.
// When the window is destroyed the object lets go of it at WM_NCDESTROY:
// m_hWnd becomes NULL and OnFinalMessage runs (after the outermost message
// of the object returned), so the object may then be deleted, even from
// OnFinalMessage. An object destroyed while its window lives first lets go of
// the window, then destroys it (or, when subclassed, gives it back its own
// procedure).
#pragma once

#include <windows.h>

#include <mutex>
#include <string>

#include "windowlayer/CWindow.h"
#include "windowlayer/CWindowObjectCore.h"
#include "windowlayer/MessageMap.h"

// <windowsx.h> turns this name into a macro; the layer needs the method.
#ifdef SubclassWindow
#undef SubclassWindow
#endif

namespace ATL {

template <DWORD style, DWORD exStyle = 0>
class CWinTraits {
public:
    static DWORD GetWndStyle(DWORD requested) { return requested == 0 ? style : requested; }
    static DWORD GetWndExStyle(DWORD requested) { return requested == 0 ? exStyle : requested; }
};

using CControlWinTraits = CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0>;
using CFrameWinTraits = CWinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE>;
using CNullTraits = CWinTraits<0, 0>;

// What a window class of the program is: its name (generated when NULL),
// class style, background and cursor, or the class it superclasses.
class CWndClassInfo {
public:
    CWndClassInfo(const wchar_t* className, UINT classStyle, HBRUSH background,
                  const wchar_t* superclassOf = nullptr, const wchar_t* cursor = IDC_ARROW);
    CWndClassInfo(const CWndClassInfo&) = delete;
    CWndClassInfo& operator=(const CWndClassInfo&) = delete;

    // Registers the class the first time; returns its atom and the procedure
    // that gets the messages the map leaves.
    ATOM Register(WNDPROC windowProc, WNDPROC& superProc);
    const wchar_t* GetName() const { return name_.c_str(); }

private:
    std::wstring name_;
    UINT classStyle_;
    HBRUSH background_;
    const wchar_t* superclassOf_;
    const wchar_t* cursor_;
    std::once_flag once_;
    ATOM atom_ = 0;
    WNDPROC superProc_ = ::DefWindowProcW;
};

// Argument taking a RECT, a RECT* or NULL (default position and size).
class RectArg {
public:
    RectArg(const RECT& rect) : rect_(&rect) {}  // NOLINT
    RectArg(const RECT* rect) : rect_(rect) {}  // NOLINT
    const RECT* Get() const { return rect_; }

private:
    const RECT* rect_;
};

// The part of every window object that does not depend on its class: the
// shared core with the window procedure's result policy (a message no map
// handled goes to the original procedure) and subclassing.
class CWindowImplCore : public CWindowObjectCore {
public:
    BOOL SubclassWindow(HWND hwnd);
    // Gives the window back its own procedure; fails when another procedure
    // was installed over the layer's since, unless forced.
    HWND UnsubclassWindow(BOOL force = FALSE);

    // The default processing of a message: the original procedure of the
    // window (or of the superclassed class), else DefWindowProc.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefWindowProc();  // the message being handled

    static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    explicit CWindowImplCore(HWND* handle) : CWindowObjectCore(handle, detail::BindingKind::Window) {}
    ~CWindowImplCore() override = default;

    HWND CreateFromClass(ATOM atom, HWND parent, const RECT* rect, const wchar_t* name, DWORD style, DWORD exStyle,
                         UINT id, void* param);

    WNDPROC superProc_ = ::DefWindowProcW;

private:
    LRESULT ProcedureResult(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL handled,
                            LRESULT result) override;
    bool RestoreProcedure(HWND hwnd) override;
    bool OwnsProcedureOf(HWND hwnd) const;

    bool subclassed_ = false;
};

template <class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImplBaseT : public TBase, public CWindowImplCore {
public:
    CWindowImplBaseT() : CWindowImplCore(&this->m_hWnd) {}
    ~CWindowImplBaseT() override { ReleaseWindow(); }

    using CWindowImplCore::DefWindowProc;

    BOOL DestroyWindow() { return ::DestroyWindow(this->m_hWnd); }
};

template <class T, class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImpl : public CWindowImplBaseT<TBase, TWinTraits> {
public:
    // A class name of its own, generated; derived classes declare theirs
    // with DECLARE_WND_CLASS, DECLARE_WND_CLASS_EX or DECLARE_WND_SUPERCLASS.
    static CWndClassInfo& GetWndClassInfo()
    {
        static CWndClassInfo info(nullptr, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                                  reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
        return info;
    }

    HWND Create(HWND parent, RectArg rect = static_cast<const RECT*>(nullptr), const wchar_t* windowName = nullptr,
                DWORD style = 0, DWORD exStyle = 0, UINT id = 0, void* param = nullptr)
    {
        const ATOM atom = T::GetWndClassInfo().Register(&CWindowImplCore::StaticWindowProc, this->superProc_);
        if (atom == 0) {
            return nullptr;
        }
        return this->CreateFromClass(atom, parent, rect.Get(), windowName, TWinTraits::GetWndStyle(style),
                                     TWinTraits::GetWndExStyle(exStyle), id, param);
    }
};

}  // namespace ATL

#define DECLARE_WND_CLASS(className)                                                                           \
    static ATL::CWndClassInfo& GetWndClassInfo()                                                               \
    {                                                                                                          \
        static ATL::CWndClassInfo info(className, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,                        \
                                       reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));      \
        return info;                                                                                           \
    }

// background: a system colour index (COLOR_WINDOW...), or -1 for none.
#define DECLARE_WND_CLASS_EX(className, classStyle, background)                                                \
    static ATL::CWndClassInfo& GetWndClassInfo()                                                               \
    {                                                                                                          \
        static ATL::CWndClassInfo info(                                                                        \
            className, classStyle,                                                                             \
            (background) < 0 ? nullptr : reinterpret_cast<HBRUSH>(static_cast<INT_PTR>((background) + 1)));    \
        return info;                                                                                           \
    }

#define DECLARE_WND_SUPERCLASS(className, originalClassName)                                                   \
    static ATL::CWndClassInfo& GetWndClassInfo()                                                               \
    {                                                                                                          \
        static ATL::CWndClassInfo info(className, 0, nullptr, originalClassName);                              \
        return info;                                                                                           \
    }
