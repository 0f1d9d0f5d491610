/*
 * Registers window classes, creates or subclasses windows, and routes their messages to the
 * objects bound to them. Both ways in end at StaticWindowProc, which lets the shared core find the
 * object and run its map; superProc_ then gets what the map left. Creation announces the object
 * before the window exists, while subclassing binds it directly. Undoing a subclass puts the
 * procedure back before the binding is removed.
 */
#include "windowlayer/CWindowImpl.h"

#include "windowlayer/Module.h"
#include "windowlayer/WideFormat.h"
#include "windowlayer/WindowBinding.h"

namespace ATL {

using detail::BindingKind;

CWndClassInfo::CWndClassInfo(const wchar_t* className, UINT classStyle, HBRUSH background,
                             const wchar_t* superclassOf, const wchar_t* cursor)
    : classStyle_(classStyle), background_(background), superclassOf_(superclassOf), cursor_(cursor)
{
    // A generated name is built from this object's address, so two infos alive at once do not
    // share one.
    name_ = className != nullptr ? std::wstring(className) : FormatWide(L"Ostrane:%p", static_cast<void*>(this));
}

ATOM CWndClassInfo::Register(WNDPROC windowProc, WNDPROC& superProc)
{
    // Runs once even if registration fails: a normal return completes the flag, so atom_ stays 0
    // and later calls return 0 without trying again.
    std::call_once(once_, [&] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        if (superclassOf_ != nullptr) {
            // Everything of the original class, with the layer's procedure.
            if (!::GetClassInfoExW(nullptr, superclassOf_, &wc) &&
                !::GetClassInfoExW(GetModuleInstance(), superclassOf_, &wc)) {
                return;
            }
            // Must be saved before windowProc overwrites the field below, or the original class's
            // behaviour could not be reached.
            superProc_ = wc.lpfnWndProc;
            wc.cbSize = sizeof wc;
        } else {
            wc.style = classStyle_;
            wc.hbrBackground = background_;
            wc.hCursor = cursor_ != nullptr ? ::LoadCursorW(nullptr, cursor_) : nullptr;
            superProc_ = ::DefWindowProcW;
        }
        wc.lpfnWndProc = windowProc;
        wc.hInstance = GetModuleInstance();
        wc.lpszClassName = name_.c_str();
        atom_ = ::RegisterClassExW(&wc);
        if (atom_ == 0 && ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
            // Registered by an earlier module state of the same process.
            WNDCLASSEXW existing{};
            existing.cbSize = sizeof existing;
            atom_ = static_cast<ATOM>(::GetClassInfoExW(GetModuleInstance(), name_.c_str(), &existing));
        }
    });
    // Handed out on each call, not just the registering one, because each window object keeps its
    // own copy.
    superProc = superProc_;
    return atom_;
}

HWND CWindowImplCore::CreateFromClass(ATOM atom, HWND parent, const RECT* rect, const wchar_t* name, DWORD style,
                                      DWORD exStyle, UINT id, void* param)
{
    if (*handle_ != nullptr) {
        return nullptr;  // already has a window
    }
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int width = CW_USEDEFAULT;
    int height = CW_USEDEFAULT;
    if (rect != nullptr) {
        x = rect->left;
        y = rect->top;
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
    }
    // CreateWindowExW sends messages before it returns the handle, so the object has to be
    // findable by then.
    AnnounceBinding();
    // The menu parameter carries the control id for a child window; for other windows the system
    // reads it as a menu handle.
    HWND hwnd = ::CreateWindowExW(exStyle, MAKEINTATOM(atom), name, style, x, y, width, height, parent,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleInstance(), param);
    // If creation failed before a message took the announcement, it would otherwise bind this
    // object to the next window of its kind.
    detail::ClearPendingBinding();
    return hwnd;
}

BOOL CWindowImplCore::SubclassWindow(HWND hwnd)
{
    // One object holds one window and one window has one object of this kind, so either side being
    // taken refuses the call.
    if (*handle_ != nullptr || !::IsWindow(hwnd) || detail::BoundObject(hwnd, BindingKind::Window) != nullptr) {
        return FALSE;
    }
    // Bound before the procedure is swapped, so the first message StaticWindowProc receives
    // already finds its object.
    Bind(hwnd);
    const LONG_PTR previous =
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWindowImplCore::StaticWindowProc));
    // An existing window has a procedure, so zero means the swap failed and the binding is undone.
    if (previous == 0) {
        Unbind(hwnd);
        return FALSE;
    }
    superProc_ = reinterpret_cast<WNDPROC>(previous);
    subclassed_ = true;
    return TRUE;
}

HWND CWindowImplCore::UnsubclassWindow(BOOL force)
{
    HWND hwnd = *handle_;
    if (hwnd == nullptr || !subclassed_ || (!OwnsProcedureOf(hwnd) && !force)) {
        return nullptr;
    }
    RestoreProcedure(hwnd);
    Unbind(hwnd);
    return hwnd;
}

bool CWindowImplCore::OwnsProcedureOf(HWND hwnd) const
{
    return ::GetWindowLongPtrW(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CWindowImplCore::StaticWindowProc);
}

bool CWindowImplCore::RestoreProcedure(HWND hwnd)
{
    if (!subclassed_) {
        return false;
    }
    // A procedure installed over the layer's since keeps its place.
    if (OwnsProcedureOf(hwnd)) {
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc_));
    }
    // Back to the unsubclassed state, so a second call returns false and the object can take
    // another window. The true below says that the window was taken over, even if its procedure
    // was left as it stood; ReleaseWindow relies on that to spare the window.
    superProc_ = ::DefWindowProcW;
    subclassed_ = false;
    return true;
}

LRESULT CWindowImplCore::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The value SetWindowLongPtrW returned may be a special handle instead of a plain function
    // address, which CallWindowProcW resolves.
    return ::CallWindowProcW(superProc_, *handle_, message, wParam, lParam);
}

LRESULT CWindowImplCore::DefWindowProc()
{
    const MSG* current = GetCurrentMessage();
    // Outside a dispatch there is no message to pass on, so the result is 0.
    if (current == nullptr) {
        return 0;
    }
    return ::CallWindowProcW(superProc_, current->hwnd, current->message, current->wParam, current->lParam);
}

LRESULT CALLBACK CWindowImplCore::StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const std::optional<LRESULT> result = DispatchToObject(hwnd, message, wParam, lParam, BindingKind::Window)) {
        return *result;
    }
    // Reached when no object is bound or announced, for instance for messages that come after
    // Unbind.
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CWindowImplCore::ProcedureResult(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL handled,
                                         LRESULT result)
{
    return handled ? result : ::CallWindowProcW(superProc_, hwnd, message, wParam, lParam);
}

}  // namespace ATL
