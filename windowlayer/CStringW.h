// ATL::CStringW: the program's wide text value, a thin layer over
// std::wstring with the operations the windows use (Format with the wide
// meaning of "%s", Trim, Left/Right/Mid, Find, Compare, GetBuffer...).
// Converts implicitly to const wchar_t* like the class it stands in for, and
// from std::wstring; GetStdString() gives the std::wstring back.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <string>
#include <string_view>

namespace ATL {

class CStringW {
public:
    CStringW() = default;
    CStringW(const wchar_t* text);  // NOLINT: implicit like the original
    CStringW(const wchar_t* text, int length);
    explicit CStringW(wchar_t ch, int repeat = 1);
    CStringW(const std::wstring& text) : text_(text) {}  // NOLINT
    CStringW(std::wstring&& text) : text_(std::move(text)) {}  // NOLINT
    CStringW(std::wstring_view text) : text_(text) {}  // NOLINT
    // Narrow text in the ANSI code page.
    explicit CStringW(const char* ansiText);

    CStringW& operator=(const wchar_t* text);
    CStringW& operator=(wchar_t ch);
    CStringW& operator=(const std::wstring& text);

    CStringW& operator+=(const CStringW& text);
    CStringW& operator+=(const wchar_t* text);
    CStringW& operator+=(wchar_t ch);

    operator const wchar_t*() const { return text_.c_str(); }  // NOLINT
    const wchar_t* GetString() const { return text_.c_str(); }
    const std::wstring& GetStdString() const { return text_; }

    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    wchar_t GetAt(int index) const;
    void SetAt(int index, wchar_t ch);
    wchar_t operator[](int index) const { return GetAt(index); }

    void Format(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list args);
    void AppendFormat(const wchar_t* format, ...);
    void Append(const wchar_t* text) { *this += text; }
    void AppendChar(wchar_t ch) { text_.push_back(ch); }

    CStringW& Trim();
    CStringW& TrimLeft();
    CStringW& TrimRight();
    CStringW& Trim(wchar_t ch);
    CStringW& TrimLeft(wchar_t ch);
    CStringW& TrimRight(wchar_t ch);
    CStringW& Trim(const wchar_t* characters);
    CStringW& TrimLeft(const wchar_t* characters);
    CStringW& TrimRight(const wchar_t* characters);

    CStringW Left(int count) const;
    CStringW Right(int count) const;
    CStringW Mid(int first) const;
    CStringW Mid(int first, int count) const;

    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* text, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const wchar_t* characters) const;

    int Compare(const wchar_t* text) const;
    int CompareNoCase(const wchar_t* text) const;

    CStringW& MakeUpper();
    CStringW& MakeLower();
    int Replace(wchar_t oldChar, wchar_t newChar);
    int Replace(const wchar_t* oldText, const wchar_t* newText);
    int Remove(wchar_t ch);
    int Insert(int index, wchar_t ch);
    int Insert(int index, const wchar_t* text);
    int Delete(int index, int count = 1);
    CStringW Tokenize(const wchar_t* delimiters, int& start) const;

    // A writable buffer of at least minLength characters; ReleaseBuffer
    // takes the length back (up to the first NUL when newLength is -1).
    wchar_t* GetBuffer(int minLength = 0);
    wchar_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // Text of a string-table resource of the program's module.
    bool LoadString(unsigned id);

    friend bool operator==(const CStringW& a, const CStringW& b) { return a.text_ == b.text_; }
    friend bool operator==(const CStringW& a, const wchar_t* b) { return a.text_ == (b ? b : L""); }
    friend bool operator<(const CStringW& a, const CStringW& b) { return a.text_ < b.text_; }

    friend CStringW operator+(const CStringW& a, const CStringW& b);
    friend CStringW operator+(const CStringW& a, const wchar_t* b);
    friend CStringW operator+(const wchar_t* a, const CStringW& b);
    friend CStringW operator+(const CStringW& a, wchar_t b);
    friend CStringW operator+(wchar_t a, const CStringW& b);

private:
    std::wstring text_;
};

}  // namespace ATL

using ATL::CStringW;
using CString = ATL::CStringW;
