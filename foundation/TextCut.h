#pragma once
// Texts from outside (a reply's message, a commodity's text page) can be any
// length, while laying a text out with word breaks costs more than its length:
// such a text is cut to a bound before any window sees it.

#include <cstddef>
#include <string>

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

}  // namespace pando::Utility
