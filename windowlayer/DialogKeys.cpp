#include "windowlayer/DialogKeys.h"

namespace ATL {

bool IsPlainEscape(UINT message, WPARAM key, LPARAM keyData)
{
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) {
        return false;
    }
    const bool altHeld = (HIWORD(keyData) & KF_ALTDOWN) != 0;
    return key == VK_ESCAPE && !altHeld;
}

bool LacksUsableFocus(HWND dialog)
{
    HWND focus = ::GetFocus();
    if (focus == dialog) {
        return false;
    }
    if (focus == nullptr || !::IsChild(dialog, focus)) {
        return true;
    }
    for (HWND window = focus; window != nullptr && window != dialog; window = ::GetParent(window)) {
        if (!::IsWindowEnabled(window)) {
            return true;
        }
    }
    return false;
}

bool CancelOnFocusLessEscape(HWND dialog, UINT message, WPARAM key, LPARAM keyData)
{
    if (!IsPlainEscape(message, key, keyData) || !LacksUsableFocus(dialog)) {
        return false;
    }
    // A form that locked its cancel button with it is not to be left while
    // its request is out.
    HWND cancelButton = ::GetDlgItem(dialog, IDCANCEL);
    if (cancelButton != nullptr && !::IsWindowEnabled(cancelButton)) {
        return false;
    }
    // The same command the dialog manager sends for Esc.
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancelButton));
    return true;
}

}  // namespace ATL
