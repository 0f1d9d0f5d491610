/*
 * Decides from one stored date whether the risk notice is due and how its box opens. Both
 * questions read the date through StoredDate, which keeps a missing key apart from a stored text.
 */
#include "shell/risk/RiskNoticeRules.h"

#include <optional>

#include "core/IniFile.h"

namespace Dialogs {
namespace {

std::optional<std::string> StoredDate(const Utils::CIniFile& settings)
{
    const auto section = settings.sections.find(kRiskSection);
    if (section == settings.sections.end()) {
        return std::nullopt;
    }
    const auto key = section->second.find(kRiskKey);
    if (key == section->second.end()) {
        return std::nullopt;
    }
    return key->second;
}

}  // namespace

bool ShouldShowRiskWarning(const Utils::CIniFile& settings, const std::string& today)
{
    const std::optional<std::string> stored = StoredDate(settings);
    return !stored || *stored != today;
}

int RiskReminderStateOnOpen(const Utils::CIniFile& settings, const std::string& today)
{
    const std::optional<std::string> stored = StoredDate(settings);
    return !stored || *stored == today ? 1 : 0;
}

void StoreRiskReminder(Utils::CIniFile& settings, bool ticked, const std::string& today)
{
    // Unticking writes the key as well, so the next opening does not take the missing key for a
    // first use and tick the box again.
    settings.SetValue(kRiskSection, kRiskKey, ticked ? today : std::string());
}

}  // namespace Dialogs
