/*
 * Splits delimited text, picks single fields from it and reads integers, for narrow and wide
 * strings. The narrow and wide functions share one template each, so both widths behave alike.
 */
#include "StringUtils.h"

#include <sstream>
#include <stdexcept>

namespace Utils {

namespace {

template <class Text>
void Split(std::vector<Text>& pieces, const Text& text, const Text& delimiters)
{
    // Whatever the caller's vector held before is discarded.
    pieces.clear();
    size_t start = 0;
    while (true) {
        const size_t end = text.find_first_of(delimiters, start);
        // After a trailing delimiter start equals the text's size, so substr gives the final empty
        // piece: "a," yields "a" and "".
        if (end == Text::npos) {
            pieces.push_back(text.substr(start));
            return;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

template <class Stream, class Text>
int ReadInt(const Text& text)
{
    Stream stream(text);
    int value = 0;
    // Extraction itself stores 0 or the int's limit on failure, so the stream state needs no
    // check.
    stream >> value;
    return value;
}

} // namespace

void SplitString(std::vector<std::string>& pieces, const std::string& text, const std::string& delimiters)
{
    Split(pieces, text, delimiters);
}

void SplitStringW(std::vector<std::wstring>& pieces, const std::wstring& text, const std::wstring& delimiters)
{
    Split(pieces, text, delimiters);
}

int StringToInt(const std::string& text)
{
    return ReadInt<std::istringstream>(text);
}

int WideStringToInt(const std::wstring& text)
{
    return ReadInt<std::wistringstream>(text);
}

std::wstring GetTextField(const std::wstring& text, int index, const std::wstring& delimiter)
{
    if (index < 0)
        throw std::out_of_range("parameter index");
    // An empty delimiter would match at every position without advancing start, so the whole text
    // counts as field 0.
    if (delimiter.empty()) {
        if (index > 0)
            throw std::out_of_range("parameter index");
        return text;
    }
    size_t start = 0;
    for (int skipped = 0; skipped < index; ++skipped) {
        const size_t found = text.find(delimiter, start);
        if (found == std::wstring::npos)
            throw std::out_of_range("parameter index");
        start = found + delimiter.size();
    }
    // For "a,b,c" and index 1, start is 2 and end is 3, giving "b"; the last field has no closing
    // delimiter and runs to the end.
    const size_t end = text.find(delimiter, start);
    return text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

} // namespace Utils
