#pragma once
// String helpers shared across the program.

#include <string>
#include <vector>

namespace Utils {

// The pieces between any two delimiter characters, empty pieces included
// (n delimiters give n + 1 pieces; an empty text gives one empty piece).
void SplitString(std::vector<std::string>& pieces, const std::string& text, const std::string& delimiters);
void SplitStringW(std::vector<std::wstring>& pieces, const std::wstring& text, const std::wstring& delimiters);

// A decimal int read as a stream would (leading blanks skipped, reading stops
// at the first character that cannot belong to the number); 0 when none, the
// int's limit when the number is too large for it.
int StringToInt(const std::string& text);
int WideStringToInt(const std::wstring& text);

// The index-th piece (from 0) between occurrences of the delimiter text.
// Throws std::out_of_range("parameter index") when the text holds fewer than
// index occurrences (also for a negative index, and for an index above 0
// with an empty delimiter); callers guard against it.
std::wstring GetTextField(const std::wstring& text, int index, const std::wstring& delimiter);

} // namespace Utils
