#include "windowlayer/MessageBoxes.h"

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
    if (const MessageBoxHandler& handler = CurrentHandler()) {
        return handler(MessageBoxRequest{owner, text ? text : L"", caption ? caption : L"", type});
    }
    return ::MessageBoxW(owner, text, caption, type);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

}  // namespace ATL
