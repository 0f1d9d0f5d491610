#include "windowlayer/CWindowImpl.h"

#include <exception>

#include "windowlayer/Module.h"
#include "windowlayer/WideFormat.h"
#include "windowlayer/WindowBinding.h"

namespace ATL {

using detail::BindingKind;

CWndClassInfo::CWndClassInfo(const wchar_t* className, UINT classStyle, HBRUSH background,
                             const wchar_t* superclassOf, const wchar_t* cursor)
    : classStyle_(classStyle), background_(background), superclassOf_(superclassOf), cursor_(cursor)
{
    name_ = className != nullptr ? std::wstring(className) : FormatWide(L"Ostrane:%p", static_cast<void*>(this));
}

ATOM CWndClassInfo::Register(WNDPROC windowProc, WNDPROC& superProc)
{
    std::call_once(once_, [&] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        if (superclassOf_ != nullptr) {
            // Everything of the original class, with the layer's procedure.
            if (!::GetClassInfoExW(nullptr, superclassOf_, &wc) &&
                !::GetClassInfoExW(GetModuleInstance(), superclassOf_, &wc)) {
                return;
            }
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
    detail::SetPendingBinding(BindingKind::Window, this);
    HWND hwnd = ::CreateWindowExW(exStyle, MAKEINTATOM(atom), name, style, x, y, width, height, parent,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleInstance(), param);
    detail::ClearPendingBinding();
    return hwnd;
}

BOOL CWindowImplCore::SubclassWindow(HWND hwnd)
{
    if (*handle_ != nullptr || !::IsWindow(hwnd) || detail::BoundObject(hwnd, BindingKind::Window) != nullptr) {
        return FALSE;
    }
    detail::BindObject(hwnd, BindingKind::Window, this);
    const LONG_PTR previous =
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWindowImplCore::StaticWindowProc));
    if (previous == 0) {
        detail::UnbindObject(hwnd, BindingKind::Window);
        return FALSE;
    }
    superProc_ = reinterpret_cast<WNDPROC>(previous);
    subclassed_ = true;
    *handle_ = hwnd;
    return TRUE;
}

HWND CWindowImplCore::UnsubclassWindow(BOOL force)
{
    HWND hwnd = *handle_;
    if (hwnd == nullptr || !subclassed_) {
        return nullptr;
    }
    const LONG_PTR current = ::GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
    const bool ours = current == reinterpret_cast<LONG_PTR>(&CWindowImplCore::StaticWindowProc);
    if (!ours && !force) {
        return nullptr;
    }
    if (ours) {
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc_));
    }
    detail::UnbindObject(hwnd, BindingKind::Window);
    superProc_ = ::DefWindowProcW;
    subclassed_ = false;
    *handle_ = nullptr;
    return hwnd;
}

LRESULT CWindowImplCore::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::CallWindowProcW(superProc_, *handle_, message, wParam, lParam);
}

LRESULT CWindowImplCore::DefWindowProc()
{
    if (currentMessage_ == nullptr) {
        return 0;
    }
    return ::CallWindowProcW(superProc_, currentMessage_->hwnd, currentMessage_->message, currentMessage_->wParam,
                             currentMessage_->lParam);
}

void CWindowImplCore::Bind(HWND hwnd)
{
    detail::BindObject(hwnd, BindingKind::Window, this);
    *handle_ = hwnd;
}

LRESULT CALLBACK CWindowImplCore::StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<CWindowImplCore*>(detail::BoundObject(hwnd, BindingKind::Window));
    if (self == nullptr) {
        self = static_cast<CWindowImplCore*>(detail::TakePendingBinding(BindingKind::Window));
        if (self == nullptr) {
            return ::DefWindowProcW(hwnd, message, wParam, lParam);
        }
        self->Bind(hwnd);
    }
    return self->Dispatch(hwnd, message, wParam, lParam);
}

LRESULT CWindowImplCore::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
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
    if (!handled) {
        result = ::CallWindowProcW(superProc_, hwnd, message, wParam, lParam);
    }
    currentMessage_ = outer;

    if (message == WM_NCDESTROY) {
        LetGoOfWindow(hwnd);
    }
    if (finalMessagePending_ && outer == nullptr) {
        finalMessagePending_ = false;
        RunGuarded([&] { OnFinalMessage(hwnd); });  // may delete this
    }
    return result;
}

void CWindowImplCore::LetGoOfWindow(HWND hwnd)
{
    if (subclassed_ &&
        ::GetWindowLongPtrW(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CWindowImplCore::StaticWindowProc)) {
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc_));
    }
    detail::UnbindObject(hwnd, BindingKind::Window);
    subclassed_ = false;
    *handle_ = nullptr;
    finalMessagePending_ = true;
}

void CWindowImplCore::ReleaseWindow()
{
    HWND hwnd = *handle_;
    if (hwnd == nullptr || !::IsWindow(hwnd) || detail::BoundObject(hwnd, BindingKind::Window) != this) {
        return;
    }
    if (subclassed_) {
        UnsubclassWindow(TRUE);
        return;
    }
    detail::UnbindObject(hwnd, BindingKind::Window);
    *handle_ = nullptr;
    ::DestroyWindow(hwnd);
}

}  // namespace ATL
