// WTL::CListBox: a list box's handle with the calls that add its rows.
#pragma once

#include <windows.h>

#include "windowlayer/CWindow.h"

namespace WTL {

class CListBox : public ATL::CWindow {
public:
    CListBox(HWND hwnd = nullptr) : CWindow(hwnd) {}  // NOLINT

    // Both give the row's index, or LB_ERR / LB_ERRSPACE. A text is cut as the
    // layer's text setters cut it (ATL::ShownText).
    int AddString(const wchar_t* text) const;
    int InsertString(int index, const wchar_t* text) const;
};

}  // namespace WTL
