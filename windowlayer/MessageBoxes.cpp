/*
 * Shows a message box or hands its request to one process-wide handler; both receive the same
 * shortened text, and installing a handler returns the old one for later restoring.
 */
#include "windowlayer/MessageBoxes.h"

#include "foundation/TextCut.h"

namespace ATL {
namespace {

MessageBoxHandler& CurrentHandler()
{
    static MessageBoxHandler handler;
    return handler;
}

}  // namespace

int RunMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)
{
    const std::wstring shown = pando::Utility::CutText(text ? text : L"", kMessageBoxTextLimit);
    if (const MessageBoxHandler& handler = CurrentHandler()) {
        return handler(MessageBoxRequest{owner, shown, caption ? caption : L"", type});
    }
    // A null caption reaches MessageBoxW as null, which gives the system's default title.
    return ::MessageBoxW(owner, shown.c_str(), caption, type);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

}  // namespace ATL
