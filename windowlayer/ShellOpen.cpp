/*
 * Hands an open request to the installed handler if there is one, otherwise to the shell, and
 * reduces either outcome to a bool.
 */
#include "windowlayer/ShellOpen.h"

#include <shellapi.h>

namespace ATL {
namespace {

ShellOpenHandler& CurrentHandler()
{
    static ShellOpenHandler handler;
    return handler;
}

}  // namespace

bool ShellOpen(HWND owner, const wchar_t* operation, const wchar_t* file, const wchar_t* parameters, int show)
{
    if (const ShellOpenHandler& handler = CurrentHandler()) {
        // Null strings become empty ones, because a std::wstring must not be built from a null
        // pointer.
        return handler(ShellOpenRequest{owner, operation ? operation : L"", file ? file : L"",
                                        parameters ? parameters : L"", show});
    }
    const HINSTANCE result = ::ShellExecuteW(owner, operation, file, parameters, nullptr, show);
    // ShellExecuteW returns a number, not a real handle: 2 means failure, 33 success.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler)
{
    ShellOpenHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

}  // namespace ATL
