#pragma once
// Calendar arithmetic on server times (seconds treated as UTC) in the
// proleptic Gregorian calendar. Days are counted from 1970-01-01.

#include <cstdint>

namespace Core {

constexpr int64_t kSecondsPerDay = 86400;

struct CivilDate {
    int64_t year = 1970;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31
};

// Division rounding toward minus infinity (divisor above 0).
int64_t FloorDiv(int64_t value, int64_t divisor);
// Division rounding toward plus infinity (divisor above 0).
int64_t CeilDiv(int64_t value, int64_t divisor);

// The day that holds `seconds`.
int64_t DayNumber(int64_t seconds);
CivilDate CivilDateOfDay(int64_t dayNumber);
int64_t DayNumberOf(int64_t year, int month, int day);

// Divisible by 4 and not by 100, or divisible by 400.
bool IsLeapYear(int64_t year);
int DaysInMonth(int64_t year, int month);
// 0 = Sunday ... 6 = Saturday.
int WeekdayOfDay(int64_t dayNumber);

} // namespace Core
