#include "windowlayer/WideFormat.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>

namespace ATL {
namespace {

struct Directive {
    bool leftAlign = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool alternate = false;
    bool zeroPad = false;
    int width = 0;
    int precision = -1;
    enum class Size { Default, Char, Short, Long, LongLong, Ptr, IntMax, LongDouble, Wide } size = Size::Default;
    wchar_t type = 0;
};

void Pad(std::wstring& out, int count, wchar_t fill)
{
    if (count > 0) {
        out.append(static_cast<std::size_t>(count), fill);
    }
}

void AppendPadded(std::wstring& out, const std::wstring& body, const Directive& directive)
{
    const int padding = directive.width - static_cast<int>(body.size());
    if (directive.leftAlign) {
        out += body;
        Pad(out, padding, L' ');
    } else {
        Pad(out, padding, L' ');
        out += body;
    }
}

void AppendText(std::wstring& out, const std::wstring& text, const Directive& directive)
{
    if (directive.precision >= 0 && static_cast<std::size_t>(directive.precision) < text.size()) {
        AppendPadded(out, text.substr(0, static_cast<std::size_t>(directive.precision)), directive);
    } else {
        AppendPadded(out, text, directive);
    }
}

std::wstring NarrowToWide(const char* text, std::size_t length)
{
    // Narrow arguments are rare (log texts); they are taken byte by byte, as
    // the program only passes ASCII through them.
    std::wstring wide;
    wide.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(text[i])));
    }
    return wide;
}

void AppendInteger(std::wstring& out, std::uint64_t magnitude, bool negative, const Directive& directive)
{
    unsigned base = 10;
    const wchar_t* digits = L"0123456789abcdef";
    switch (directive.type) {
    case L'o': base = 8; break;
    case L'x': base = 16; break;
    case L'X': base = 16; digits = L"0123456789ABCDEF"; break;
    case L'p': base = 16; digits = L"0123456789ABCDEF"; break;
    default: break;
    }
    std::wstring number;
    for (std::uint64_t v = magnitude; v != 0; v /= base) {
        number.insert(number.begin(), digits[v % base]);
    }
    const int minDigits = directive.precision >= 0 ? directive.precision : 1;
    if (static_cast<int>(number.size()) < minDigits) {
        number.insert(0, static_cast<std::size_t>(minDigits - static_cast<int>(number.size())), L'0');
    }
    std::wstring prefix;
    const bool isSigned = directive.type == L'd' || directive.type == L'i';
    if (negative) {
        prefix = L"-";
    } else if (isSigned && directive.plusSign) {
        prefix = L"+";
    } else if (isSigned && directive.spaceSign) {
        prefix = L" ";
    }
    if (directive.alternate && magnitude != 0) {
        if (directive.type == L'x') {
            prefix += L"0x";
        } else if (directive.type == L'X') {
            prefix += L"0X";
        } else if (directive.type == L'o' && number[0] != L'0') {
            number.insert(number.begin(), L'0');
        }
    }
    const int padding = directive.width - static_cast<int>(prefix.size() + number.size());
    if (directive.leftAlign) {
        out += prefix;
        out += number;
        Pad(out, padding, L' ');
    } else if (directive.zeroPad && directive.precision < 0) {
        out += prefix;
        Pad(out, padding, L'0');
        out += number;
    } else {
        Pad(out, padding, L' ');
        out += prefix;
        out += number;
    }
}

void AppendFloating(std::wstring& out, double number, const Directive& directive)
{
    char format[32];
    int n = 0;
    format[n++] = '%';
    if (directive.leftAlign) format[n++] = '-';
    if (directive.plusSign) format[n++] = '+';
    if (directive.spaceSign) format[n++] = ' ';
    if (directive.alternate) format[n++] = '#';
    if (directive.zeroPad) format[n++] = '0';
    format[n++] = '*';
    format[n++] = '.';
    format[n++] = '*';
    format[n++] = static_cast<char>(directive.type);
    format[n] = '\0';
    const int precision = directive.precision >= 0 ? directive.precision : 6;
    char buffer[512];
    const int written = std::snprintf(buffer, sizeof buffer, format, directive.width > 500 ? 500 : directive.width,
                                      precision > 300 ? 300 : precision, number);
    if (written > 0) {
        out += NarrowToWide(buffer, static_cast<std::size_t>(written) < sizeof buffer ? static_cast<std::size_t>(written)
                                                                                      : sizeof buffer - 1);
    }
}

// Reads "[flags][width][.precision][size]" after a '%'; returns the position
// of the conversion character.
const wchar_t* ParseSpec(const wchar_t* p, Directive& directive, va_list& args)
{
    for (;; ++p) {
        if (*p == L'-') directive.leftAlign = true;
        else if (*p == L'+') directive.plusSign = true;
        else if (*p == L' ') directive.spaceSign = true;
        else if (*p == L'#') directive.alternate = true;
        else if (*p == L'0') directive.zeroPad = true;
        else break;
    }
    if (*p == L'*') {
        directive.width = va_arg(args, int);
        if (directive.width < 0) {
            directive.leftAlign = true;
            directive.width = -directive.width;
        }
        ++p;
    } else {
        while (*p >= L'0' && *p <= L'9') {
            directive.width = directive.width * 10 + (*p++ - L'0');
        }
    }
    if (*p == L'.') {
        ++p;
        directive.precision = 0;
        if (*p == L'*') {
            directive.precision = va_arg(args, int);
            if (directive.precision < 0) directive.precision = -1;
            ++p;
        } else {
            while (*p >= L'0' && *p <= L'9') {
                directive.precision = directive.precision * 10 + (*p++ - L'0');
            }
        }
    }
    using Size = Directive::Size;
    if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
        directive.size = Size::LongLong;
        p += 3;
    } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
        directive.size = Size::Default;
        p += 3;
    } else if (*p == L'I' || *p == L'z' || *p == L't') {
        directive.size = Size::Ptr;
        ++p;
    } else if (*p == L'j') {
        directive.size = Size::IntMax;
        ++p;
    } else if (p[0] == L'h' && p[1] == L'h') {
        directive.size = Size::Char;
        p += 2;
    } else if (*p == L'h') {
        directive.size = Size::Short;
        ++p;
    } else if (p[0] == L'l' && p[1] == L'l') {
        directive.size = Size::LongLong;
        p += 2;
    } else if (*p == L'l') {
        directive.size = Size::Long;
        ++p;
    } else if (*p == L'L') {
        directive.size = Size::LongDouble;
        ++p;
    } else if (*p == L'w') {
        directive.size = Size::Wide;
        ++p;
    }
    return p;
}

std::int64_t ReadSigned(const Directive& directive, va_list& args)
{
    using Size = Directive::Size;
    switch (directive.size) {
    case Size::Char: return static_cast<signed char>(va_arg(args, int));
    case Size::Short: return static_cast<short>(va_arg(args, int));
    case Size::Long: return va_arg(args, long);
    case Size::LongLong: return va_arg(args, long long);
    case Size::Ptr: return static_cast<std::int64_t>(va_arg(args, std::intptr_t));
    case Size::IntMax: return static_cast<std::int64_t>(va_arg(args, std::intmax_t));
    default: return va_arg(args, int);
    }
}

std::uint64_t ReadUnsigned(const Directive& directive, va_list& args)
{
    using Size = Directive::Size;
    switch (directive.size) {
    case Size::Char: return static_cast<unsigned char>(va_arg(args, unsigned));
    case Size::Short: return static_cast<unsigned short>(va_arg(args, unsigned));
    case Size::Long: return va_arg(args, unsigned long);
    case Size::LongLong: return va_arg(args, unsigned long long);
    case Size::Ptr: return static_cast<std::uint64_t>(va_arg(args, std::uintptr_t));
    case Size::IntMax: return static_cast<std::uint64_t>(va_arg(args, std::uintmax_t));
    default: return va_arg(args, unsigned);
    }
}

void AppendString(std::wstring& out, const Directive& directive, va_list& args)
{
    using Size = Directive::Size;
    const bool narrow = directive.size == Size::Short || directive.size == Size::Char || directive.type == L'S';
    if (narrow) {
        const char* text = va_arg(args, const char*);
        if (text == nullptr) {
            AppendText(out, L"(null)", directive);
            return;
        }
        std::size_t length = 0;
        while (text[length] != '\0' && (directive.precision < 0 || length < static_cast<std::size_t>(directive.precision))) {
            ++length;
        }
        AppendText(out, NarrowToWide(text, length), directive);
        return;
    }
    const wchar_t* text = va_arg(args, const wchar_t*);
    if (text == nullptr) {
        AppendText(out, L"(null)", directive);
        return;
    }
    std::size_t length = 0;
    while (text[length] != L'\0' && (directive.precision < 0 || length < static_cast<std::size_t>(directive.precision))) {
        ++length;
    }
    AppendPadded(out, std::wstring(text, length), directive);
}

void AppendCharacter(std::wstring& out, const Directive& directive, va_list& args)
{
    using Size = Directive::Size;
    const bool narrow = directive.size == Size::Short || directive.type == L'C';
    const int value = va_arg(args, int);
    const wchar_t ch = narrow ? static_cast<wchar_t>(static_cast<unsigned char>(value)) : static_cast<wchar_t>(value);
    AppendPadded(out, std::wstring(1, ch), directive);
}

}  // namespace

std::wstring FormatWideV(const wchar_t* format, va_list args)
{
    std::wstring out;
    if (format == nullptr) {
        return out;
    }
    va_list ap;
    va_copy(ap, args);
    for (const wchar_t* p = format; *p != L'\0'; ++p) {
        if (*p != L'%') {
            out.push_back(*p);
            continue;
        }
        if (p[1] == L'%') {
            out.push_back(L'%');
            ++p;
            continue;
        }
        const wchar_t* conversionStart = p;
        Directive directive;
        p = ParseSpec(p + 1, directive, ap);
        directive.type = *p;
        switch (*p) {
        case L'd':
        case L'i': {
            const std::int64_t v = ReadSigned(directive, ap);
            const bool negative = v < 0;
            const std::uint64_t magnitude =
                negative ? static_cast<std::uint64_t>(-(v + 1)) + 1u : static_cast<std::uint64_t>(v);
            AppendInteger(out, magnitude, negative, directive);
            break;
        }
        case L'u':
        case L'o':
        case L'x':
        case L'X':
            AppendInteger(out, ReadUnsigned(directive, ap), false, directive);
            break;
        case L'p': {
            Directive pointer = directive;
            pointer.precision = static_cast<int>(sizeof(void*) * 2);
            AppendInteger(out, reinterpret_cast<std::uintptr_t>(va_arg(ap, void*)), false, pointer);
            break;
        }
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            // A long double is narrowed first so that the C library never has
            // to agree with the compiler about its size.
            if (directive.size == Directive::Size::LongDouble) {
                AppendFloating(out, static_cast<double>(va_arg(ap, long double)), directive);
            } else {
                AppendFloating(out, va_arg(ap, double), directive);
            }
            break;
        case L's':
        case L'S':
            AppendString(out, directive, ap);
            break;
        case L'c':
        case L'C':
            AppendCharacter(out, directive, ap);
            break;
        case L'n':
            // Writing through an argument is never wanted; the pointer is skipped.
            (void)va_arg(ap, void*);
            break;
        case L'\0':
            // A format ending inside a conversion: copy what is there.
            out.append(conversionStart, p);
            va_end(ap);
            return out;
        default:
            // Unknown conversion: copy it as it stands.
            out.append(conversionStart, p + 1);
            break;
        }
    }
    va_end(ap);
    return out;
}

std::wstring FormatWide(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = FormatWideV(format, args);
    va_end(args);
    return text;
}

}  // namespace ATL
