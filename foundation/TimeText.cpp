/*
 * Formats local time through one function, FormatLocalTime; the others pass it the current time,
 * shifted or not, and a format.
 */
#include "TimeText.h"

#include <cstring>
#include <ctime>
#include <vector>

#include "Clock.h"
#include "PlatformClock.h"

namespace pando::Utility {

std::string FormatLocalTime(int64_t seconds, const char* format)
{
    if (format == nullptr || *format == '\0')
        return {};
    std::tm local{};
    if (!Platform::LocalBreakdown(seconds, local))
        return {};

    // strftime gives 0 both for "too small" and for an empty result, so the
    // buffer grows up to a bound no real format reaches.
    const size_t formatLength = std::strlen(format);
    // The format "%H:%M:%S" has 8 characters, so the buffer starts at 80 bytes and doubles up to
    // the limit of 1280. A result still empty at that size is returned as empty text, which ends
    // the loop.
    const size_t limit = 256 + formatLength * 128;
    std::vector<char> buffer(64 + formatLength * 2);
    while (true) {
        const size_t written = std::strftime(buffer.data(), buffer.size(), format, &local);
        if (written > 0)
            return std::string(buffer.data(), written);
        if (buffer.size() >= limit)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string CurrentTimeText()
{
    return FormatLocalTime(CurrentTime(), "%H:%M:%S");
}

std::string CurrentDateText()
{
    return FormatLocalTime(CurrentTime(), "%Y.%m.%d");
}

std::string CurrentDateTimeText()
{
    return FormatLocalTime(CurrentTime(), "%Y.%m.%d %H:%M:%S");
}

std::string FormatTimeOffset(const std::string& format, int offsetSeconds)
{
    // The offset is added before the breakdown into fields, so it carries over midnight, month
    // ends and clock changes; a negative one goes back.
    return FormatLocalTime(CurrentTime() + offsetSeconds, format.c_str());
}

} // namespace pando::Utility
