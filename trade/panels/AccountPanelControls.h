// What the account panels do with their controls alike: the password type
// list whose entries carry the password they mean, and reading a control's
// text.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "trade/panels/AccountPanelRules.h"

namespace Views::Trade {

// Adds "登录密码" and "支付密码", each with its kind as the entry's data,
// and selects the login password.
void FillPasswordTypes(HWND typeList);
// The kind of the selected entry; nothing when no entry is selected.
std::optional<PasswordKind> SelectedPasswordKind(HWND typeList);

std::wstring DialogItemText(HWND dialog, int id);

}  // namespace Views::Trade
