/*
 * Calendar arithmetic on plain numbers: SevenDaysBefore takes month lengths from DaysInMonth,
 * which asks IsLeapYear about February.
 */
#include "trade/datasource/QueryDates.h"

#include <cstdio>

namespace Views::Trade::DataSource {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        // Keeps a month outside 1 to 12 from indexing past the table.
        return 31;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

CalendarDate SevenDaysBefore(const CalendarDate& date)
{
    constexpr int kBack = 7;
    if (date.day > kBack) {
        return {date.year, date.month, date.day - kBack};
    }
    if (date.month <= 1) {
        // 3 January 2024: 3 + 31 - 7 gives 27 December 2023.
        return {date.year - 1, 12, date.day + 31 - kBack};
    }
    const int previous = date.month - 1;
    // 5 March 2024: 5 + 29 - 7 gives 27 February.
    return {date.year, previous, date.day + DaysInMonth(date.year, previous) - kBack};
}

std::wstring QueryDateText(const CalendarDate& date)
{
    wchar_t text[32] = {};
    std::swprintf(text, sizeof text / sizeof text[0], L"%04d/%02d/%02d", date.year, date.month, date.day);
    return text;
}

}  // namespace Views::Trade::DataSource
