/*
 * Turns the watch lists into the text of their file and back. The count ahead of the codes ties
 * both directions together: the writer counts just the codes it writes, and the reader takes that
 * many tokens before it expects a group number again.
 */
#include "CustomLists.h"

#include <locale>
#include <sstream>

#include "foundation/TextConversion.h"

namespace Core {

namespace {

bool IsWritableCode(const std::string& ansiCode)
{
    if (ansiCode.empty())
        return false;
    for (unsigned char c : ansiCode) {
        if (c <= ' ')
            return false;
    }
    return true;
}

} // namespace

std::string FormatCustomLists(const CustomLists& lists, int& written)
{
    written = 0;
    std::string text;
    for (const auto& [group, codes] : lists) {
        if (group <= 0)
            continue;
        std::string line;
        int count = 0;
        for (const std::wstring& code : codes) {
            std::string ansi = pando::Utility::WideToAnsi(code);
            if (!IsWritableCode(ansi))
                continue;
            line += ansi;
            line += ' ';
            ++count;
        }
        // The codes are gathered first because the count stands before them. Group 2 with the
        // codes "A1" and "" gives "2 1", then "A1 ".
        text += std::to_string(group) + " " + std::to_string(count) + "\r\n" + line + "\r\n";
        written += count;
    }
    return text;
}

int64_t ParseCustomLists(const std::string& text, CustomLists& lists)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    int64_t total = 0;
    int group = 0;
    int count = 0;
    while (in >> group >> count) {
        // Indexing creates the group even when its count is 0, so an empty list survives a save
        // and load. Null means the codes are read past.
        std::set<std::wstring>* codes = group > 0 ? &lists[group] : nullptr;
        if (count <= 0)
            continue;
        if (codes)
            total += count;
        std::string code;
        for (int i = 0; i < count && in >> code; ++i) {
            if (codes)
                codes->insert(pando::Utility::AnsiToWide(code));
        }
    }
    return total;
}

} // namespace Core
