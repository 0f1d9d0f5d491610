// Drop-down lists of the order forms: the row the user picked, the focus
// in the box, and the rows replaced under what is being typed.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Views::Trade {

// The text of the combo box's selected row; none when no row is selected.
inline std::optional<std::wstring> SelectedRowText(HWND combo)
{
    const LRESULT selected = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR)
        return std::nullopt;
    const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    if (length == CB_ERR)
        return std::nullopt;
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Whether the keyboard focus is in the combo box (its edit included).
inline bool FocusIsIn(HWND combo)
{
    HWND focus = ::GetFocus();
    return focus != nullptr && (focus == combo || ::IsChild(combo, focus));
}

// Replaces the list's rows. They are deleted one by one: emptying the whole
// list at once may empty the edit, where the user may be typing, as well.
inline void ReplaceRows(HWND combo, const std::vector<std::wstring>& rows)
{
    while (::SendMessageW(combo, CB_DELETESTRING, 0, 0) > 0) {
    }
    for (const std::wstring& row : rows)
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
}

}  // namespace Views::Trade
