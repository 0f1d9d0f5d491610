#pragma once
// The custom watch lists ("自选") and their file "custom.lst".
//
// File format, in the ANSI code page with CR LF line ends: for each group in
// ascending order a line "<group> <count>", then a line with each code
// followed by one blank. Read back as blank-separated tokens: group, count,
// then that many codes, repeated.
//
// Group 0 means "no custom group" and never holds codes: groups below 1 are
// not written, and the codes of such a group found in a file are skipped, so
// they are never taken for the numbers of the groups after them. A code that
// is empty or holds a blank would break the token order and is not written.

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace Core {

using CustomLists = std::map<int, std::set<std::wstring>>;

// The file text of the lists; `written` receives the number of codes.
std::string FormatCustomLists(const CustomLists& lists, int& written);

// Adds the groups and codes of a file text to the lists. Reading stops at the
// end or at the first token that is not the number expected there. Returns
// the sum of the counts of the groups above 0 read (the codes announced).
int64_t ParseCustomLists(const std::string& text, CustomLists& lists);

} // namespace Core
