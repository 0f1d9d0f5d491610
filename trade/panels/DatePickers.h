// The date pickers of the date-range query panel: their date as the query
// text, and the start picker's default seven days back.
#pragma once

#include <windows.h>

#include <string>

#include "trade/datasource/QueryDates.h"

namespace Views::Trade {

// The picker and list-view window classes that the panel templates use.
void RegisterQueryControlClasses();

DataSource::CalendarDate DateOfSystemTime(const SYSTEMTIME& time);

// The picker's date as "yyyy/MM/dd", read from its value rather than its
// window text (which need not show the date in that form); the window text
// when the picker holds no valid date.
std::wstring PickerDateText(HWND picker);

// Moves the picker's date seven days back; the time of day stays.
void MovePickerSevenDaysBack(HWND picker);

}  // namespace Views::Trade
