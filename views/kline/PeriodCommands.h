// Views::PeriodCommands: the chart tool bar's period menu: each command's
// bar period and the text its button shows.
#pragma once

#include <optional>
#include <string>

namespace Views::PeriodCommands {

constexpr unsigned kTimeShare = 32796;
constexpr unsigned kYear = 32814;  // handled, though the menu offers no item for it

struct Period {
    int seconds = 0;  // 0: the time-share page
    const wchar_t* text = L"";
};

// The period of a menu command; none for a command of no period.
std::optional<Period> ForCommand(unsigned command);
// The period button's text for a bar period: the names of the day and
// longer periods, nothing for another period from a day up, "N分钟" below.
std::wstring ButtonText(int seconds);

}  // namespace Views::PeriodCommands
