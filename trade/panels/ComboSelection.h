// The row the user picked in a drop-down list.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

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

}  // namespace Views::Trade
