// Every message box of the program goes through RunMessageBox, so that a
// test can record the question and give the answer instead of a person.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>

#include "windowlayer/ScopedHandler.h"

namespace ATL {

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT type = MB_OK;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// The longest text a box shows, in UTF-16 units. Texts built from replies can
// be any length, and a box lays its text out with word breaks, which takes
// seconds to minutes for a text of millions of characters.
inline constexpr std::size_t kMessageBoxTextLimit = 1000;

// Shows the box (MessageBoxW) unless a handler is installed; returns the
// button the user (or the handler) chose. A text past kMessageBoxTextLimit is
// cut to it, ending in "…", for the box and the handler alike.
int RunMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

// Installs a handler (an empty one restores the real box); returns the
// previous handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

using ScopedMessageBoxHandler = ScopedHandler<MessageBoxHandler, &SetMessageBoxHandler>;

}  // namespace ATL
