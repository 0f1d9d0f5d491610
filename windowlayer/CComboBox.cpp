/*
 * Adds rows to a combo box by message. The local string holds what ATL::ShownText returns, so its
 * buffer stays valid until the synchronous SendMessageW comes back.
 */
#include "windowlayer/CComboBox.h"

#include <string>

namespace WTL {

int CComboBox::AddString(const wchar_t* text) const
{
    const std::wstring shown = ATL::ShownText(text);
    return static_cast<int>(::SendMessageW(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str())));
}

int CComboBox::InsertString(int index, const wchar_t* text) const
{
    const std::wstring shown = ATL::ShownText(text);
    return static_cast<int>(
        ::SendMessageW(m_hWnd, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(shown.c_str())));
}

}  // namespace WTL
