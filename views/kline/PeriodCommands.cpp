/*
 * Looks periods up in one table, by command for the menu and by seconds for the button's text.
 */
#include "views/kline/PeriodCommands.h"

namespace Views::PeriodCommands {

namespace {

struct CommandPeriod {
    unsigned command;
    Period period;
};

constexpr CommandPeriod kCommands[] = {
    {kTimeShare, {0, L"分时走势"}},  {32797, {60, L"1分钟"}},         {32798, {300, L"5分钟"}},
    {32799, {900, L"15分钟"}},       {32800, {1800, L"30分钟"}},      {32801, {3600, L"60分钟"}},
    {32809, {7200, L"120分钟"}},     {32802, {86400, L"日线"}},       {32810, {604800, L"周线"}},
    {32811, {2592000, L"月线"}},     {32813, {7776000, L"季线"}},     {kYear, {31104000, L"年线"}},
};

}  // namespace

std::optional<Period> ForCommand(unsigned command)
{
    for (const CommandPeriod& entry : kCommands) {
        if (entry.command == command)
            return entry.period;
    }
    return std::nullopt;
}

std::wstring ButtonText(int seconds)
{
    // Worded from the number, not from the table: 7200 gives 120分钟. The division drops a remainder
    // below a minute, and 0 gives 0分钟, not the time-share text.
    if (seconds < 86400)
        return std::to_wstring(seconds / 60) + L"分钟";
    for (const CommandPeriod& entry : kCommands) {
        if (entry.period.seconds == seconds)
            return entry.period.text;
    }
    return std::wstring();
}

}  // namespace Views::PeriodCommands
