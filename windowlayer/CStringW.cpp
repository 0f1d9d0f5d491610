/*
 * Implements the text operations over one std::wstring member, bridging the int-based interface
 * and the size_t arithmetic underneath. Methods that cut or insert pass positions through Clamp,
 * so out-of-range values are pulled into range instead of throwing, while the searches that take a
 * start reject a bad one and return -1. The short Trim forms funnel into the character-set forms,
 * and direct writing goes through GetBuffer followed by ReleaseBuffer, which sets the length
 * again.
 */
#include "windowlayer/CStringW.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "windowlayer/Module.h"
#include "windowlayer/WideFormat.h"

namespace ATL {
namespace {

constexpr const wchar_t* kWhitespace = L" \t\r\n\v\f";

// The sign is tested before the cast, because -1 as size_t would be huge and come out as limit
// instead of 0. With limit 6, -1 gives 0, 4 gives 4 and 9 gives 6.
std::size_t Clamp(int value, std::size_t limit)
{
    if (value < 0) {
        return 0;
    }
    return std::min(static_cast<std::size_t>(value), limit);
}

}  // namespace

CStringW::CStringW(const wchar_t* text) : text_(text ? text : L"") {}

// Copies exactly length characters, embedded NULs included, so the caller must have that many
// readable.
CStringW::CStringW(const wchar_t* text, int length)
{
    if (text != nullptr && length > 0) {
        text_.assign(text, static_cast<std::size_t>(length));
    }
}

CStringW::CStringW(wchar_t ch, int repeat)
{
    if (repeat > 0) {
        text_.assign(static_cast<std::size_t>(repeat), ch);
    }
}

CStringW::CStringW(const char* ansiText)
{
    if (ansiText == nullptr || *ansiText == '\0') {
        return;
    }
    // With -1 as the source length the count includes the terminator: three single-byte letters
    // give 4. The string is sized for all 4, then cut to 3 so that the NUL does not count as text.
    const int length = ::MultiByteToWideChar(CP_ACP, 0, ansiText, -1, nullptr, 0);
    if (length > 1) {
        text_.resize(static_cast<std::size_t>(length));
        ::MultiByteToWideChar(CP_ACP, 0, ansiText, -1, text_.data(), length);
        text_.resize(static_cast<std::size_t>(length - 1));
    }
}

CStringW& CStringW::operator=(const wchar_t* text)
{
    text_ = text ? text : L"";
    return *this;
}

CStringW& CStringW::operator=(wchar_t ch)
{
    text_.assign(1, ch);
    return *this;
}

CStringW& CStringW::operator=(const std::wstring& text)
{
    text_ = text;
    return *this;
}

CStringW& CStringW::operator+=(const CStringW& text)
{
    text_ += text.text_;
    return *this;
}

CStringW& CStringW::operator+=(const wchar_t* text)
{
    if (text != nullptr) {
        text_ += text;
    }
    return *this;
}

CStringW& CStringW::operator+=(wchar_t ch)
{
    text_.push_back(ch);
    return *this;
}

wchar_t CStringW::GetAt(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < text_.size() ? text_[static_cast<std::size_t>(index)]
                                                                        : L'\0';
}

void CStringW::SetAt(int index, wchar_t ch)
{
    if (index >= 0 && static_cast<std::size_t>(index) < text_.size()) {
        text_[static_cast<std::size_t>(index)] = ch;
    }
}

void CStringW::Format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    // The arguments are read in full before text_ is replaced, so one may point into this string.
    text_ = FormatWideV(format, args);
    va_end(args);
}

void CStringW::FormatV(const wchar_t* format, va_list args)
{
    text_ = FormatWideV(format, args);
}

void CStringW::AppendFormat(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    text_ += FormatWideV(format, args);
    va_end(args);
}

CStringW& CStringW::Trim()
{
    return Trim(kWhitespace);
}

CStringW& CStringW::TrimLeft()
{
    return TrimLeft(kWhitespace);
}

CStringW& CStringW::TrimRight()
{
    return TrimRight(kWhitespace);
}

CStringW& CStringW::Trim(wchar_t ch)
{
    // For NUL the set is empty and nothing is trimmed.
    const wchar_t set[2] = {ch, L'\0'};
    return Trim(set);
}

CStringW& CStringW::TrimLeft(wchar_t ch)
{
    const wchar_t set[2] = {ch, L'\0'};
    return TrimLeft(set);
}

CStringW& CStringW::TrimRight(wchar_t ch)
{
    const wchar_t set[2] = {ch, L'\0'};
    return TrimRight(set);
}

CStringW& CStringW::Trim(const wchar_t* characters)
{
    TrimRight(characters);
    return TrimLeft(characters);
}

CStringW& CStringW::TrimLeft(const wchar_t* characters)
{
    const std::size_t first = text_.find_first_not_of(characters ? characters : L"");
    // npos means that every character is in the set, or that there is no text, so everything goes.
    text_.erase(0, first == std::wstring::npos ? text_.size() : first);
    return *this;
}

CStringW& CStringW::TrimRight(const wchar_t* characters)
{
    const std::size_t last = text_.find_last_not_of(characters ? characters : L"");
    // last is the final character kept: "ab" followed by two blanks gives 1, and erasing from 2
    // leaves "ab".
    text_.erase(last == std::wstring::npos ? 0 : last + 1);
    return *this;
}

CStringW CStringW::Left(int count) const
{
    return CStringW(text_.substr(0, Clamp(count, text_.size())));
}

CStringW CStringW::Right(int count) const
{
    const std::size_t n = Clamp(count, text_.size());
    return CStringW(text_.substr(text_.size() - n));
}

CStringW CStringW::Mid(int first) const
{
    const std::size_t start = Clamp(first, text_.size());
    return CStringW(text_.substr(start));
}

CStringW CStringW::Mid(int first, int count) const
{
    const std::size_t start = Clamp(first, text_.size());
    // The count is limited to what remains after start: "abcdef" with first 4 and count 10 gives
    // "ef".
    return CStringW(text_.substr(start, Clamp(count, text_.size() - start)));
}

int CStringW::Find(wchar_t ch, int start) const
{
    if (start < 0 || static_cast<std::size_t>(start) > text_.size()) {
        return -1;
    }
    const std::size_t at = text_.find(ch, static_cast<std::size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CStringW::Find(const wchar_t* text, int start) const
{
    if (text == nullptr || start < 0 || static_cast<std::size_t>(start) > text_.size()) {
        return -1;
    }
    const std::size_t at = text_.find(text, static_cast<std::size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CStringW::ReverseFind(wchar_t ch) const
{
    const std::size_t at = text_.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CStringW::FindOneOf(const wchar_t* characters) const
{
    const std::size_t at = text_.find_first_of(characters ? characters : L"");
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CStringW::Compare(const wchar_t* text) const
{
    // Stops at the first NUL, unlike operator== between two CStringW values, which compares the
    // whole stored text.
    return std::wcscmp(text_.c_str(), text ? text : L"");
}

int CStringW::CompareNoCase(const wchar_t* text) const
{
    return _wcsicmp(text_.c_str(), text ? text : L"");
}

CStringW& CStringW::MakeUpper()
{
    if (!text_.empty()) {
        ::CharUpperBuffW(text_.data(), static_cast<DWORD>(text_.size()));
    }
    return *this;
}

CStringW& CStringW::MakeLower()
{
    if (!text_.empty()) {
        ::CharLowerBuffW(text_.data(), static_cast<DWORD>(text_.size()));
    }
    return *this;
}

int CStringW::Replace(wchar_t oldChar, wchar_t newChar)
{
    int count = 0;
    for (wchar_t& ch : text_) {
        if (ch == oldChar) {
            ch = newChar;
            ++count;
        }
    }
    return count;
}

int CStringW::Replace(const wchar_t* oldText, const wchar_t* newText)
{
    if (oldText == nullptr || *oldText == L'\0') {
        return 0;
    }
    // The copies come first because either argument may point into text_, which the loop changes.
    const std::wstring from(oldText);
    const std::wstring to(newText ? newText : L"");
    int count = 0;
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // cannot loop forever: "aba" with "a" to "aa" becomes "aabaa", count 2.
    for (std::size_t at = text_.find(from); at != std::wstring::npos; at = text_.find(from, at + to.size())) {
        text_.replace(at, from.size(), to);
        ++count;
    }
    return count;
}

int CStringW::Remove(wchar_t ch)
{
    const std::size_t before = text_.size();
    text_.erase(std::remove(text_.begin(), text_.end(), ch), text_.end());
    return static_cast<int>(before - text_.size());
}

int CStringW::Insert(int index, wchar_t ch)
{
    text_.insert(Clamp(index, text_.size()), 1, ch);
    return GetLength();
}

int CStringW::Insert(int index, const wchar_t* text)
{
    if (text != nullptr) {
        text_.insert(Clamp(index, text_.size()), text);
    }
    return GetLength();
}

// A negative index becomes 0 without reducing count, so index -1 with count 2 removes the first
// two characters. Returns the new length.
int CStringW::Delete(int index, int count)
{
    const std::size_t start = Clamp(index, text_.size());
    text_.erase(start, Clamp(count, text_.size() - start));
    return GetLength();
}

// Call repeatedly with the same start variable until it becomes -1; that, not the length of the
// result, marks the end. For "a,b" and ",", start goes from 0 to 2 with "a", to 3 with "b", then
// to -1. Runs of delimiters are skipped, so no empty tokens come before the end.
CStringW CStringW::Tokenize(const wchar_t* delimiters, int& start) const
{
    if (start < 0 || static_cast<std::size_t>(start) >= text_.size()) {
        start = -1;
        return CStringW();
    }
    const wchar_t* set = delimiters ? delimiters : L"";
    const std::size_t first = text_.find_first_not_of(set, static_cast<std::size_t>(start));
    if (first == std::wstring::npos) {
        start = -1;
        return CStringW();
    }
    std::size_t end = text_.find_first_of(set, first);
    if (end == std::wstring::npos) {
        end = text_.size();
    }
    start = static_cast<int>(end == text_.size() ? end : end + 1);
    return CStringW(text_.substr(first, end - first));
}

// Growing pads with NULs, and GetLength counts them until ReleaseBuffer is called. The pointer
// holds only until the string is next resized or reassigned.
wchar_t* CStringW::GetBuffer(int minLength)
{
    if (minLength > 0 && static_cast<std::size_t>(minLength) > text_.size()) {
        text_.resize(static_cast<std::size_t>(minLength));
    }
    return text_.data();
}

wchar_t* CStringW::GetBufferSetLength(int length)
{
    text_.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return text_.data();
}

void CStringW::ReleaseBuffer(int newLength)
{
    if (newLength < 0) {
        // A buffer filled to its last character still ends correctly, because std::wstring keeps a
        // NUL after its text.
        text_.resize(std::wcslen(text_.c_str()));
    } else {
        text_.resize(std::min(static_cast<std::size_t>(newLength), text_.size()));
    }
}

bool CStringW::LoadString(unsigned id)
{
    const wchar_t* resource = nullptr;
    // A buffer size of 0 makes LoadStringW store a pointer to the read-only resource instead of
    // copying. That text need not be NUL-terminated, so it is copied by the returned length.
    const int length = ::LoadStringW(GetResourceInstance(), id, reinterpret_cast<wchar_t*>(&resource), 0);
    // An empty string and an absent one fail alike, and the old text stays.
    if (length <= 0 || resource == nullptr) {
        return false;
    }
    text_.assign(resource, static_cast<std::size_t>(length));
    return true;
}

CStringW operator+(const CStringW& a, const CStringW& b)
{
    return CStringW(a.text_ + b.text_);
}

CStringW operator+(const CStringW& a, const wchar_t* b)
{
    CStringW result(a);
    result += b;
    return result;
}

CStringW operator+(const wchar_t* a, const CStringW& b)
{
    CStringW result(a);
    result += b;
    return result;
}

CStringW operator+(const CStringW& a, wchar_t b)
{
    CStringW result(a);
    result += b;
    return result;
}

CStringW operator+(wchar_t a, const CStringW& b)
{
    CStringW result(a);
    result += b;
    return result;
}

}  // namespace ATL
