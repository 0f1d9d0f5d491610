// The risk notice's "今日不再提醒": the per-user "config" store keeps, in
// section "default", key "show_risk_warning", the date "%Y.%m.%d" of the day
// the user left the box ticked, or the empty text. Section and key names
// compare without regard to ASCII case.
#pragma once

#include <string>

namespace Utils {
class CIniFile;
}

namespace Dialogs {

inline constexpr const char* kRiskSection = "default";
inline constexpr const char* kRiskKey = "show_risk_warning";

// False only when the stored date is today's.
bool ShouldShowRiskWarning(const Utils::CIniFile& settings, const std::string& today);
// The box's state when the notice opens: ticked on first use (no key) and
// when today's date is stored, unticked otherwise.
int RiskReminderStateOnOpen(const Utils::CIniFile& settings, const std::string& today);
// Today's date when ticked, the empty text otherwise; the caller saves.
void StoreRiskReminder(Utils::CIniFile& settings, bool ticked, const std::string& today);

}  // namespace Dialogs
