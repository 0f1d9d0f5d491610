/*
 * Fills and reads the password type list through window messages, and copies a control's text into
 * a string. Filling stores each PasswordKind as item data, and reading gets it back from there.
 */
#include "trade/panels/AccountPanelControls.h"

namespace Views::Trade {

void FillPasswordTypes(HWND typeList)
{
    ::SendMessageW(typeList, CB_RESETCONTENT, 0, 0);
    for (const PasswordChoice& choice : kPasswordChoices) {
        const LRESULT index = ::SendMessageW(typeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.text));
        // CB_ADDSTRING reports failure with a negative value, and then there is no entry to attach
        // a kind to.
        if (index >= 0) {
            ::SendMessageW(typeList, CB_SETITEMDATA, static_cast<WPARAM>(index),
                           static_cast<LPARAM>(choice.kind));
        }
    }
    // The login password, wherever a sorting list may have put it.
    const LRESULT count = ::SendMessageW(typeList, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        if (::SendMessageW(typeList, CB_GETITEMDATA, static_cast<WPARAM>(index), 0) ==
            static_cast<LRESULT>(PasswordKind::kLogin)) {
            ::SendMessageW(typeList, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        }
    }
}

std::optional<PasswordKind> SelectedPasswordKind(HWND typeList)
{
    const LRESULT index = ::SendMessageW(typeList, CB_GETCURSEL, 0, 0);
    if (index < 0) {
        return std::nullopt;
    }
    const LRESULT data = ::SendMessageW(typeList, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    // The data is looked up in the table rather than cast, so CB_ERR or an unknown value ends as
    // nothing, not as an invalid kind.
    for (const PasswordChoice& choice : kPasswordChoices) {
        if (data == static_cast<LRESULT>(choice.kind)) {
            return choice.kind;
        }
    }
    return std::nullopt;
}

std::wstring DialogItemText(HWND dialog, int id)
{
    HWND control = ::GetDlgItem(dialog, id);
    const int length = ::GetWindowTextLengthW(control);
    // The extra character is room for the terminating null: "abc" takes a buffer of 4 and is cut
    // to the 3 copied. A missing control gives an empty string.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(control, text.data(), length + 1)));
    return text;
}

}  // namespace Views::Trade
