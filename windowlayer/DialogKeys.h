// The keyboard's way out of a dialog when the dialog manager cannot see it.
//
// A form locked while a request is out disables the control that had the
// focus, and then no window holds it: the system delivers every key to the
// active window as a system key (WM_SYSKEYDOWN without Alt), which the
// dialog manager passes by, so Esc would do nothing. Such an Esc is the
// dialog's cancel, as with the focus on a control; Enter, Alt+Esc and every
// other system key keep their usual meaning.
#pragma once

#include <windows.h>

namespace ATL {

// Esc pressed without Alt, as a key or as a system key.
bool IsPlainEscape(UINT message, WPARAM key, LPARAM keyData);

// No enabled window of the dialog holds the focus: none does, one outside
// the dialog does, or a control that is disabled itself or through a parent
// inside the dialog. The dialog itself holding it is usable.
bool LacksUsableFocus(HWND dialog);

// What the dialog's procedure does with a key no map handled: true when the
// key was Esc with no usable focus and the dialog got its IDCANCEL. A dialog
// whose IDCANCEL control is disabled (locked with its form) gets nothing.
bool CancelOnFocusLessEscape(HWND dialog, UINT message, WPARAM key, LPARAM keyData);

}  // namespace ATL
