// The default range of the date-range queries and the date text the web
// service takes. Plain calendar arithmetic on a date given by the caller, so
// that any "today" can be tried.
#pragma once

#include <string>

namespace Views::Trade::DataSource {

struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;
    bool operator==(const CalendarDate&) const = default;
};

bool IsLeapYear(int year);

// Days of the month; February by the year's leap rule.
int DaysInMonth(int year, int month);

// The date seven days before the date: from the first seven days of a month
// into the previous month, from January into December of the year before.
CalendarDate SevenDaysBefore(const CalendarDate& date);

// "yyyy/MM/dd", the form the queries send and the pickers show.
std::wstring QueryDateText(const CalendarDate& date);

}  // namespace Views::Trade::DataSource
