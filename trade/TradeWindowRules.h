// The trade window's caption-row rules in plain data: the account combo's
// entries and text, and the limit on the refresh button.
//
// Portable: no window code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Views::Trade {

// A press of "刷新" within this time of the last reload (or of start-up) is
// ignored.
inline constexpr int64_t kReloadIntervalMs = 5000;

bool ReloadAllowed(int64_t nowMs, int64_t lastReloadMs);

// The accounts of the lines of "accounts.dat" (each "account?password"): the
// text before the first "?", in file order; a line without an account gives
// none.
std::vector<std::wstring> AccountsOfLines(const std::vector<std::wstring>& lines);

// "business account(real name)" when both are known, else the account typed
// at the last login.
std::wstring AccountComboText(const std::wstring& businessAccount, const std::wstring& realName,
                              const std::wstring& loginAccount);

}  // namespace Views::Trade
