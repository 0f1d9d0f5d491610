/*
 * Shortens a long text to a limit, cut mark included.
 */
#include "foundation/TextCut.h"

namespace pando::Utility {
namespace {

bool IsHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

std::wstring CutText(std::wstring text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    if (limit == 0)
        return {};
    std::size_t kept = limit - 1;
    // With limit 5, kept is 4; if unit 3 is a high surrogate, its partner would be cut off, so
    // only 3 units stay.
    if (kept > 0 && IsHighSurrogate(text[kept - 1]))
        --kept;
    text.resize(kept);
    text.push_back(kCutMark);
    return text;
}

}  // namespace pando::Utility
