// Records the windows of this thread that received the focus, while it lives.
// A test asks where a window put the focus by what it received, not by
// GetFocus(): other programs sharing the test display may take the active
// window (and with it this thread's focus) at any moment.
#pragma once

#include <windows.h>

#include <vector>

class FocusRecorder {
public:
    FocusRecorder()
    {
        received_ = &windows_;
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, &FocusRecorder::Record, nullptr, ::GetCurrentThreadId());
    }
    ~FocusRecorder()
    {
        if (hook_ != nullptr)
            ::UnhookWindowsHookEx(hook_);
        received_ = nullptr;
    }
    FocusRecorder(const FocusRecorder&) = delete;
    FocusRecorder& operator=(const FocusRecorder&) = delete;

    // The last window that received the focus, or null.
    HWND Last() const { return windows_.empty() ? nullptr : windows_.back(); }
    void Clear() { windows_.clear(); }

private:
    static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message->message == WM_SETFOCUS && received_ != nullptr)
            received_->push_back(message->hwnd);
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline std::vector<HWND>* received_ = nullptr;
    std::vector<HWND> windows_;
    HHOOK hook_ = nullptr;
};
