// How a window handle finds its C++ object.
//
// Creation code announces the object it is about to create a window for as
// the thread's pending binding; the layer's static window or dialog
// procedure takes it with the first message it sees for the new window (for
// a dialog that is WM_SETFONT, before WM_INITDIALOG) and records the object
// in a window property. Window and dialog bindings are kept apart, so a
// control of one of the layer's window classes created from a dialog
// template never takes the pending dialog.
//
// Also the guard at every window procedure: no exception leaves one. A caught
// exception is reported to the error handler (by default the debugger
// output) and the message gets its default processing.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>

namespace ATL {

using WindowProcErrorHandler = std::function<void(const char* what)>;

// The shell points this at the log file.
WindowProcErrorHandler SetWindowProcErrorHandler(WindowProcErrorHandler handler);
void ReportWindowProcError(const char* what);

// Runs a handler inside a window procedure: what it throws is reported and
// goes no further. True when it returned normally.
template <class Handler>
bool RunGuarded(Handler&& handler) noexcept
{
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        ReportWindowProcError(e.what());
    } catch (...) {
        ReportWindowProcError(nullptr);
    }
    return false;
}

namespace detail {

enum class BindingKind { Window, Dialog };

void SetPendingBinding(BindingKind kind, void* object);
void* TakePendingBinding(BindingKind kind);
void ClearPendingBinding();

void BindObject(HWND hwnd, BindingKind kind, void* object);
void* BoundObject(HWND hwnd, BindingKind kind);
void UnbindObject(HWND hwnd, BindingKind kind);

}  // namespace detail
}  // namespace ATL
