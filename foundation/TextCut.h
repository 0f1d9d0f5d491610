#pragma once
// Texts from outside (a reply's message, a commodity's text page) can be any
// length, while laying a text out with word breaks costs more than its length:
// such a text is cut to a bound before any window sees it.

#include <cstddef>
#include <string>
#include <utility>

namespace pando::Utility {

// The longest text from outside (a reply, a frame) that a control shows, in
// UTF-16 units: far above any real name, address or message, and short
// enough that laying it out or fitting it to a cell costs a moment.
inline constexpr std::size_t kShownTextLimit = 1000;

// Ends every text that was cut, so that the reader sees something is missing.
inline constexpr wchar_t kCutMark = L'\u2026';  // "…"

// The text itself when it holds at most `limit` units; otherwise its first
// units and kCutMark, `limit` units in all (or one fewer, so that a UTF-16
// surrogate pair is kept whole or dropped whole, never split).
std::wstring CutText(std::wstring text, std::size_t limit);

// What a control shows of a text from outside: cut at kShownTextLimit.
inline std::wstring ShownText(std::wstring text)
{
    return CutText(std::move(text), kShownTextLimit);
}

// What a control holds, read back: `given`, the whole text it was given,
// while it still shows that text as given; otherwise what it holds (typed).
inline std::wstring WholeIfUnchanged(std::wstring held, const std::wstring& given)
{
    return held == ShownText(given) ? given : held;
}

// Whether `text` could be what a control shows of a longer text: as long as
// the bound (or one fewer, a surrogate pair dropped at the cut) and ending
// in the cut mark.
inline bool MayBeCut(const std::wstring& text)
{
    return (text.size() == kShownTextLimit || text.size() + 1 == kShownTextLimit) && text.back() == kCutMark;
}

// The entry of a map keyed by whole texts from outside whose key a control
// shows as `shown` (read back from a list or a box): the key itself, or the
// one key cut to `shown`. end() when none is, and when several keys are cut
// to the same text: the text no longer tells which was meant.
template <class Map>
typename Map::const_iterator FindShown(const Map& map, const std::wstring& shown)
{
    const auto exact = map.find(shown);
    if (exact != map.end() || !MayBeCut(shown))
        return exact;
    auto found = map.end();
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        if (entry->first.size() <= kShownTextLimit || ShownText(entry->first) != shown)
            continue;
        if (found != map.end())
            return map.end();
        found = entry;
    }
    return found;
}

}  // namespace pando::Utility
