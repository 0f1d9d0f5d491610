/*
 * Links window handles to C++ objects in two stages. A per-thread slot carries the object from the
 * creating code to the first message, then a window property named after the binding kind holds it
 * until it is unbound. The error reporting for window procedures also lives here, with one handler
 * shared by all threads.
 */
#include "windowlayer/WindowBinding.h"

#include <string>

namespace ATL {
namespace {

struct PendingBinding {
    detail::BindingKind kind = detail::BindingKind::Window;
    void* object = nullptr;
};

thread_local PendingBinding t_pending;

const wchar_t* PropertyName(detail::BindingKind kind)
{
    return kind == detail::BindingKind::Window ? L"Ostrane.WindowObject" : L"Ostrane.DialogObject";
}

WindowProcErrorHandler& ErrorHandler()
{
    static WindowProcErrorHandler handler;
    return handler;
}

}  // namespace

WindowProcErrorHandler SetWindowProcErrorHandler(WindowProcErrorHandler handler)
{
    WindowProcErrorHandler previous = std::move(ErrorHandler());
    ErrorHandler() = std::move(handler);
    return previous;
}

void ReportWindowProcError(const char* what)
{
    const std::string text = std::string("Exception caught at a window procedure: ") + (what ? what : "unknown");
    // RunGuarded is noexcept, so an exception escaping from the handler would end the process.
    try {
        if (const WindowProcErrorHandler& handler = ErrorHandler()) {
            handler(text.c_str());
            return;
        }
    } catch (...) {
        // The reporter itself failed; fall through to the debugger output.
    }
    ::OutputDebugStringA(text.c_str());
}

namespace detail {

void SetPendingBinding(BindingKind kind, void* object)
{
    t_pending = PendingBinding{kind, object};
}

void* TakePendingBinding(BindingKind kind)
{
    // A request of the other kind leaves the slot untouched, so a pending dialog survives a Window
    // request.
    if (t_pending.object == nullptr || t_pending.kind != kind) {
        return nullptr;
    }
    void* object = t_pending.object;
    // Emptying the slot keeps the next window from taking the same object.
    t_pending.object = nullptr;
    return object;
}

void ClearPendingBinding()
{
    t_pending.object = nullptr;
}

void BindObject(HWND hwnd, BindingKind kind, void* object)
{
    ::SetPropW(hwnd, PropertyName(kind), object);
}

void* BoundObject(HWND hwnd, BindingKind kind)
{
    return ::GetPropW(hwnd, PropertyName(kind));
}

void UnbindObject(HWND hwnd, BindingKind kind)
{
    ::RemovePropW(hwnd, PropertyName(kind));
}

}  // namespace detail
}  // namespace ATL
