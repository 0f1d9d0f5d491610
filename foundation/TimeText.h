#pragma once
// Local date and time as text, in the computer's time zone.

#include <cstdint>
#include <string>

namespace pando::Utility {

// strftime of the local breakdown of a time in seconds since 1970; results
// of any length. An empty or null format, or a time the C runtime cannot
// break down, gives the empty text.
std::string FormatLocalTime(int64_t seconds, const char* format);

std::string CurrentTimeText();     // "%H:%M:%S"
std::string CurrentDateText();     // "%Y.%m.%d"
std::string CurrentDateTimeText(); // "%Y.%m.%d %H:%M:%S"
// Local time of now + offset seconds in the caller's format (any length).
std::string FormatTimeOffset(const std::string& format, int offsetSeconds);

} // namespace pando::Utility
