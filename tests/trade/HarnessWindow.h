// What the trade programs that the GUI tests drive from outside share: a
// frame window with a client area of the given size, and the thread's
// message loop as the shell runs it.
#pragma once

#include <windows.h>

#include "networking/RestApi.h"
#include "networking/ResultCodes.h"

namespace Views::Trade::Testing {

inline HWND CreateHarnessFrame(HINSTANCE instance, const wchar_t* className, const wchar_t* title, int width,
                               int height, WNDPROC procedure)
{
    WNDCLASSW frameClass{};
    frameClass.lpfnWndProc = procedure;
    frameClass.hInstance = instance;
    frameClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    frameClass.lpszClassName = className;
    ::RegisterClassW(&frameClass);
    RECT outer{0, 0, width, height};
    ::AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    return ::CreateWindowExW(0, className, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20, 20,
                             outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
}

// Until WM_QUIT: a result notice of the web service delivers its results,
// and the keys of a dialog go through its own navigation first.
inline void RunMessageLoop(Networking::RestApi& client)
{
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == WM_RESTAPI_RESULT) {
            client.DispatchResults();
            continue;
        }
        HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
        if (root != nullptr && ::IsDialogMessageW(root, &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

}  // namespace Views::Trade::Testing
