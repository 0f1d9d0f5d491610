/*
 * Each function works only on its arguments and keeps no state, so the caller supplies the clock
 * and the lines.
 */
#include "trade/TradeWindowRules.h"

namespace Views::Trade {

bool ReloadAllowed(int64_t nowMs, int64_t lastReloadMs)
{
    // Strictly greater: a gap of exactly 5000 ms is still refused, 5001 passes.
    return nowMs - lastReloadMs > kReloadIntervalMs;
}

std::vector<std::wstring> AccountsOfLines(const std::vector<std::wstring>& lines)
{
    std::vector<std::wstring> accounts;
    for (const std::wstring& line : lines) {
        // Without a "?" find gives npos, and the whole line counts as the account.
        std::wstring account = line.substr(0, line.find(L'?'));
        if (!account.empty())
            accounts.push_back(std::move(account));
    }
    return accounts;
}

std::wstring AccountComboText(const std::wstring& businessAccount, const std::wstring& realName,
                              const std::wstring& loginAccount)
{
    if (businessAccount.empty() || realName.empty())
        return loginAccount;
    return businessAccount + L"(" + realName + L")";
}

}  // namespace Views::Trade
