// The 9-point "微软雅黑" of the tick list and the price-volume table.
#pragma once

#include <windows.h>

namespace Views {

inline HFONT CreateDetailFont()
{
    LOGFONTW font{};
    HDC screen = ::GetDC(nullptr);
    font.lfHeight = -::MulDiv(9, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, L"微软雅黑", LF_FACESIZE);
    return ::CreateFontIndirectW(&font);
}

}  // namespace Views
