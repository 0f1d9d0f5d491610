/*
 * Runs the code popup: a change to non-empty text rebuilds rows_ and the list from the model. A
 * picked item leads through its item data to a row in rows_, whose code becomes resultText; Enter
 * takes the edit's text instead, if it is listed.
 */
#include "trade/dialogs/CQueryCommodityDlg.h"

#include "core/MarketDataModel.h"
#include "windowlayer/CListBox.h"

namespace Dialogs {

// The model is kept by reference and must outlive the dialog.
CQueryCommodityDlg::CQueryCommodityDlg(const RECT& anchor, const wchar_t* text, const Core::MarketDataModel& model)
    : anchor_{anchor.left, anchor.top}, initialText_(text ? text : L""), model_(model)
{
}

BOOL CQueryCommodityDlg::OnInitDialog(HWND, LPARAM)
{
    // Must be set before the edit's text, whose change notification already fills this list.
    list_ = GetDlgItem(IDC_PICKER_LIST);
    SetTimer(ID_TIMER_DIALOG_PUMP, DIALOG_PUMP_INTERVAL_MS);
    SetWindowPos(nullptr, anchor_.x, anchor_.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    resultText = initialText_;
    // Fills the list through the edit's change notification.
    SetDlgItemText(IDC_PICKER_CODE, resultText.c_str());
    // The caret goes after the text: the key that opened the popup stays and
    // the next keys add to it.
    HWND edit = GetDlgItem(IDC_PICKER_CODE);
    ::SetFocus(edit);
    const WPARAM end = resultText.size();
    ::SendMessageW(edit, EM_SETSEL, end, static_cast<LPARAM>(end));
    // FALSE keeps the focus set above; TRUE would let the dialog manager move it.
    return FALSE;
}

std::wstring CQueryCommodityDlg::EditText() const
{
    ATL::CStringW text;
    ATL::CWindow(::GetDlgItem(m_hWnd, IDC_PICKER_CODE)).GetWindowText(text);
    return text.GetStdString();
}

void CQueryCommodityDlg::OnCodeChange(UINT, int, HWND)
{
    const std::wstring typed = EditText();
    // Clearing the edit leaves the previous rows listed and selectable.
    if (typed.empty())
        return;
    rows_ = Views::Trade::PickerRows(model_, typed);
    ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    // Each item carries its index into rows_, so a pick finds its row even if the list orders
    // items differently.
    for (size_t index = 0; index < rows_.size(); ++index) {
        const LRESULT item = WTL::CListBox(list_).AddString(rows_[index].text.c_str());
        if (item >= 0)
            ::SendMessageW(list_, LB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(index));
    }
    ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list_, nullptr, TRUE);
}

void CQueryCommodityDlg::OnListSelChange(UINT, int, HWND)
{
    const LRESULT item = ::SendMessageW(list_, LB_GETCURSEL, 0, 0);
    if (item < 0)
        return;
    const LRESULT index = ::SendMessageW(list_, LB_GETITEMDATA, static_cast<WPARAM>(item), 0);
    // LB_ERR is negative and ends here too.
    if (index < 0 || static_cast<size_t>(index) >= rows_.size())
        return;
    resultText = rows_[static_cast<size_t>(index)].code;
    CloseDialog(1);
}

void CQueryCommodityDlg::OnOK(UINT, int, HWND)
{
    resultText = EditText();
    // An unlisted text leaves the popup open for more typing, though resultText already holds it.
    if (Views::Trade::IsListedCode(model_, resultText))
        CloseDialog(1);
}

void CQueryCommodityDlg::OnCancel(UINT, int, HWND)
{
    CloseDialog(2);
}

}  // namespace Dialogs
