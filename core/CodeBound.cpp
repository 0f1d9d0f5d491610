/*
 * Measures codes against kCodeLimit; the wide overload makes the final count and writes the log
 * entry for both.
 */
#include "CodeBound.h"

#include <string>

#include "core/Logger.h"
#include "foundation/TextConversion.h"

namespace Core {

bool CodeBound::Keeps(std::wstring_view code)
{
    if (code.size() <= kCodeLimit)
        return true;
    // The exchange sets the flag and returns its old value in one step, so only one of several
    // threads logs.
    if (!logged_.exchange(true))
        g_logger.Write(std::string(reader_) + ": a record with a code of " + std::to_string(code.size()) +
                       " characters dropped, longer than " + std::to_string(kCodeLimit) +
                       "; later ones are dropped unlogged");
    return false;
}

bool CodeBound::Keeps(std::string_view utf8Code)
{
    return utf8Code.size() <= kCodeLimit || Keeps(std::wstring_view(pando::Utility::Utf8ToWide(utf8Code)));
}

} // namespace Core
