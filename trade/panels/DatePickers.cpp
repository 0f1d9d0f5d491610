/*
 * Reads and moves the date of a picker control through its messages, leaving the calendar
 * arithmetic and the text format to DataSource.
 */
#include "trade/panels/DatePickers.h"

#include <commctrl.h>

namespace Views::Trade {

void RegisterQueryControlClasses()
{
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_DATE_CLASSES | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&classes);
}

DataSource::CalendarDate DateOfSystemTime(const SYSTEMTIME& time)
{
    return {static_cast<int>(time.wYear), static_cast<int>(time.wMonth), static_cast<int>(time.wDay)};
}

std::wstring PickerDateText(HWND picker)
{
    SYSTEMTIME time{};
    // A picker can also answer GDT_NONE, with no date in the structure; only GDT_VALID makes it
    // usable.
    if (::SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) == GDT_VALID) {
        return DataSource::QueryDateText(DateOfSystemTime(time));
    }
    wchar_t text[64] = {};
    ::GetWindowTextW(picker, text, 64);
    return text;
}

void MovePickerSevenDaysBack(HWND picker)
{
    SYSTEMTIME time{};
    // Without a valid date, the count back starts from the local date and time.
    if (::SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID) {
        ::GetLocalTime(&time);
    }
    const DataSource::CalendarDate start = DataSource::SevenDaysBefore(DateOfSystemTime(time));
    // Year and month are written back too: seven days before 3 January lies in the previous year.
    time.wYear = static_cast<WORD>(start.year);
    time.wMonth = static_cast<WORD>(start.month);
    time.wDay = static_cast<WORD>(start.day);
    time.wDayOfWeek = 0;
    ::SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

}  // namespace Views::Trade
