/*
 * Converts between seconds, day numbers and dates in integer arithmetic. Both date conversions
 * start the year on 1 March, which puts the leap day last, and split time into eras of 400 years
 * with 146097 days each. FloorDiv carries them across zero, so days before 1970 need no special
 * case.
 */
#include "CivilCalendar.h"

namespace Core {

int64_t FloorDiv(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    // Division truncates toward zero, so a negative remainder means the quotient is one too high:
    // -1 / 86400 is 0 and becomes -1.
    return (value % divisor < 0) ? quotient - 1 : quotient;
}

int64_t CeilDiv(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    return (value % divisor > 0) ? quotient + 1 : quotient;
}

int64_t DayNumber(int64_t seconds)
{
    return FloorDiv(seconds, kSecondsPerDay);
}

// H. Hinnant's civil_from_days.
CivilDate CivilDateOfDay(int64_t dayNumber)
{
    const int64_t days = dayNumber + 719468;
    const int64_t era = FloorDiv(days, 146097);
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    CivilDate date;
    date.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    date.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    date.year = yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0);
    return date;
}

// H. Hinnant's days_from_civil.
int64_t DayNumberOf(int64_t year, int month, int day)
{
    // January and February belong to the year before: 1970-01-01 is day 306 of 1969 and comes out
    // as day 0.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool IsLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int64_t year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year))
        return 29;
    // The index wraps: month 0 reads December and month 13 January.
    return kDays[((month - 1) % 12 + 12) % 12];
}

int WeekdayOfDay(int64_t dayNumber)
{
    // 1970-01-01 was a Thursday.
    return static_cast<int>(dayNumber + 4 - FloorDiv(dayNumber + 4, 7) * 7);
}

} // namespace Core
