// Every web page, document or program the client opens goes through
// ShellOpen (ShellExecuteW), so that a test can record the address instead
// of starting a browser.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "windowlayer/ScopedHandler.h"

namespace ATL {

struct ShellOpenRequest {
    HWND owner = nullptr;
    std::wstring operation;   // "open"
    std::wstring file;        // url, document or program
    std::wstring parameters;  // e.g. the url given to "iexplore.exe"
    int show = SW_SHOWNORMAL;
};

using ShellOpenHandler = std::function<bool(const ShellOpenRequest&)>;

// True when the shell (or the handler) reports success.
bool ShellOpen(HWND owner, const wchar_t* operation, const wchar_t* file, const wchar_t* parameters, int show);

ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler);

using ScopedShellOpenHandler = ScopedHandler<ShellOpenHandler, &SetShellOpenHandler>;

}  // namespace ATL
