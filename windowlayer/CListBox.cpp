/*
 * Adds rows to a list box by message. The local string holds what ATL::ShownText returns, so its
 * buffer stays valid until the synchronous SendMessageW comes back.
 */
#include "windowlayer/CListBox.h"

#include <string>

namespace WTL {

int CListBox::AddString(const wchar_t* text) const
{
    const std::wstring shown = ATL::ShownText(text);
    return static_cast<int>(::SendMessageW(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str())));
}

int CListBox::InsertString(int index, const wchar_t* text) const
{
    const std::wstring shown = ATL::ShownText(text);
    return static_cast<int>(
        ::SendMessageW(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(shown.c_str())));
}

}  // namespace WTL
