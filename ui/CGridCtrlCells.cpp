// Cell types of the grid's columns: how values show and draw, and the
// in-place editors that load, show and give back a value.
#include "ui/CGridCtrlCells.h"

#include <commctrl.h>

#include <cmath>
#include <cwctype>

#include "foundation/TextCut.h"
#include "ui/GridValueText.h"

namespace {

// The height given to a combo box window covers its dropped list too, so both MoveEditor overrides
// add this to the cell's height.
constexpr int kComboListRoom = 100;  // combo boxes open their list below the cell
constexpr int kComboEditId = 1001;

// The window starts hidden and without size as a child of the rows window; MoveEditor later gives
// it a place and shows it. Null comes back when creation fails, and callers test for it before
// subclassing.
HWND CreateEditorWindow(const wchar_t* windowClass, const wchar_t* text, DWORD style, DWORD exStyle, HWND parent,
                        HFONT font)
{
    HWND window = ::CreateWindowExW(exStyle, windowClass, text, WS_CHILD | style, 0, 0, 0, 0, parent, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    if (window != nullptr) {
        ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return window;
}

// Empty, null and values with no text form all come back as "", so the result can go straight to
// SetWindowTextW.
std::wstring TextOrEmpty(const VARIANT& value)
{
    if (GridValueText::IsEmptyOrNull(value)) {
        return L"";
    }
    return GridValueText::ToText(value).value_or(L"");
}

// For WM_GETDLGCODE, lParam points to the message being asked about, or is null for a general
// query. Claiming Enter and Esc keeps a dialog's message handling from using them for its default
// and cancel buttons. Both keys have the same number as virtual key and as character, so one
// comparison serves WM_KEYDOWN and WM_CHAR.
bool WantsEnterOrEscape(LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    return msg != nullptr && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) &&
           (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
}

// Enter ends editing, Esc cancels it; true when the key was one of them.
bool EndOrCancelFor(WPARAM key, CGridCtrl::CGrid* grid)
{
    if (key == VK_RETURN) {
        grid->EndEdit(false);
        return true;
    }
    if (key == VK_ESCAPE) {
        grid->EndEdit(true);
        return true;
    }
    return false;
}

}  // namespace

// The base cell: text, no editor.

CGridCtrl::CCell::~CCell()
{
    // The editor goes while its object still handles its last messages.
    HWND grid = column->owner->m_hWnd;
    // Windows may give a destroyed window's handle to a new one, so a live handle proves little by
    // itself; the parent test makes sure that the window destroyed is a child of this grid.
    if (editor != nullptr && grid != nullptr && ::IsWindow(editor) && ::GetParent(editor) == grid) {
        ::DestroyWindow(editor);
    }
}

// A plain cell has no window to create, which is why the base methods test editor before using it.
void CGridCtrl::CCell::CreateEditor(HFONT) {}

// The first rule that fits wins: nothing for empty or null, then the column's choices, then an
// amount for VT_R8, then plain text. Overrides such as the date cell's fall back on this order.
std::wstring CGridCtrl::CCell::FormatValue(const VARIANT& value) const
{
    if (GridValueText::IsEmptyOrNull(value)) {
        return L"";
    }
    if (!column->choices.empty()) {
        // The search runs from the end, so of two choices with the same value the later one gives
        // the text. CEditDropdownlist::FindItem also searches backwards; keep the two alike, or a
        // cell and its open editor could show different texts.
        for (auto choice = column->choices.rbegin(); choice != column->choices.rend(); ++choice) {
            if (choice->value == value) {
                return GridValueText::ToText(choice->text).value_or(L"");
            }
        }
        // A value that matches no choice stays visible in brackets: 7 shows as [7].
        return L"[" + GridValueText::ToText(value).value_or(L"") + L"]";
    }
    // When no amount can be made of the value, the plain text below is used.
    if (column->valueType == VT_R8) {
        if (auto amount = GridValueText::ToAmount(value, LOCALE_USER_DEFAULT)) {
            return *amount;
        }
    }
    return GridValueText::ToText(value).value_or(L"");
}

// The caller's flags decide whether the editor is shown; stacking order and activation are left
// alone whatever they are.
void CGridCtrl::CCell::MoveEditor(const RECT& rect, UINT flags)
{
    if (editor != nullptr) {
        ::SetWindowPos(editor, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       flags | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Keeps the loaded value on the column, where ConvertedOrEditorValue finds it when the editor's
// content does not convert. Overrides call this before they fill their window.
void CGridCtrl::CCell::SetEditorValue(const VARIANT& value)
{
    column->editorValue = value;
}

void CGridCtrl::CCell::FocusEditor()
{
    if (editor != nullptr) {
        ::SetFocus(editor);
    }
}

// Without an editor window the value loaded last comes back unchanged.
ATL::CComVariant CGridCtrl::CCell::GetEditorValue() const
{
    return column->editorValue;
}

void CGridCtrl::CCell::Draw(HDC dc, const RECT& rect, const VARIANT& value) const
{
    DrawCellText(dc, rect, ShownText(value).c_str(), column->alignment);
}

// The cut comes after formatting, so it also limits texts made by an overriding FormatValue.
// Drawing uses this text, while the stored value keeps its full length.
std::wstring CGridCtrl::CCell::ShownText(const VARIANT& value) const
{
    return pando::Utility::CutText(FormatValue(value), pando::Utility::kShownTextLimit);
}

// The window is only hidden, not destroyed, so the same editor can serve the next edit in this
// column.
void CGridCtrl::CCell::HideEditor()
{
    if (editor != nullptr) {
        ::SetWindowPos(editor, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Input that does not fit the column's type is dropped in favour of the loaded value: "abc" typed
// over 12.5 in a VT_R8 column gives 12.5 again.
ATL::CComVariant CGridCtrl::CCell::ConvertedOrEditorValue(const VARIANT& value) const
{
    ATL::CComVariant converted;
    if (FAILED(converted.ChangeType(column->valueType, &value))) {
        return column->editorValue;
    }
    return converted;
}

// Text.

LRESULT CGridCtrl::CEditText::OnChar(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // Only Enter and Esc are swallowed; other characters stay unhandled and reach the edit
    // control, which inserts them.
    handled = EndOrCancelFor(wParam, column_->owner);
    return 0;
}

LRESULT CGridCtrl::CEditText::OnGetDlgCode(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // The control's own answer is kept and only extended, so it still gets the characters and
    // arrow keys it asks for.
    return DefWindowProc() | (WantsEnterOrEscape(lParam) ? DLGC_WANTMESSAGE : 0);
}

LRESULT CGridCtrl::CEditText::OnKillFocus(UINT, WPARAM, LPARAM, BOOL& handled)
{
    // Text is reported once, when the focus leaves, and not for each keystroke. The message is
    // then passed on because the edit control has its own work to do on losing focus.
    column_->NotifyEdited();
    handled = FALSE;
    return 0;
}

void CGridCtrl::CCellText::CreateEditor(HFONT font)
{
    // Alignment 1 is centred and 2 is right; other values count as left.
    DWORD align = column->alignment == 1 ? ES_CENTER : column->alignment == 2 ? ES_RIGHT : ES_LEFT;
    editor = CreateEditorWindow(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL | align, WS_EX_CLIENTEDGE,
                                column->owner->m_hWnd, font);
    if (editor != nullptr) {
        edit_.SubclassWindow(editor);
    }
}

void CGridCtrl::CCellText::SetEditorValue(const VARIANT& value)
{
    CCell::SetEditorValue(value);
    ::SetWindowTextW(editor, TextOrEmpty(value).c_str());
}

void CGridCtrl::CCellText::FocusEditor()
{
    ::SetFocus(editor);
    ::SendMessageW(editor, EM_SETSEL, 0, -1);
    ::SendMessageW(editor, EM_SCROLLCARET, 0, 0);
}

ATL::CComVariant CGridCtrl::CCellText::GetEditorValue() const
{
    const std::wstring text = ATL::WindowText(editor);
    // A cleared box means null. Without this test, "" would fail to convert in a numeric column
    // and bring the old value back.
    if (text.empty()) {
        ATL::CComVariant none;
        none.vt = VT_NULL;
        return none;
    }
    return ConvertedOrEditorValue(ATL::CComVariant(text.c_str()));
}

// Drop-down lists. Each item holds an owned copy of its value as item data.

CGridCtrl::CEditDropdownlist::~CEditDropdownlist()
{
    ReleaseItems();
}

void CGridCtrl::CEditDropdownlist::ReleaseItems()
{
    // Without a window there are no items left to read; OnDestroy has released them by then.
    if (!m_hWnd) {
        return;
    }
    const int count = static_cast<int>(SendMessage(CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        delete const_cast<ATL::CComVariant*>(ItemValue(i));
        // Clearing the pointer makes a second call harmless: it finds null, and deleting null does
        // nothing.
        SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(i), 0);
    }
}

void CGridCtrl::CEditDropdownlist::Fill()
{
    // The values must be freed before CB_RESETCONTENT, which drops the item data without knowing
    // that it points to owned memory.
    ReleaseItems();
    SendMessage(CB_RESETCONTENT);
    for (const auto& choice : column_->choices) {
        AddItem(new ATL::CComVariant(choice.value), GridValueText::ToText(choice.text).value_or(L"").c_str());
    }
}

// Takes ownership of value: the combo's item holds it from here on, or it is deleted at once when
// the string cannot be added. CB_ERR and CB_ERRSPACE are both negative.
void CGridCtrl::CEditDropdownlist::AddItem(ATL::CComVariant* value, const wchar_t* text)
{
    const LRESULT index = SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (index < 0) {
        delete value;
        return;
    }
    SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(value));
}

const ATL::CComVariant* CGridCtrl::CEditDropdownlist::ItemValue(int index) const
{
    const LRESULT data = SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index));
    // CB_ERR means that there is no such item. An item whose data is 0 also comes back as null, so
    // callers have one case to test.
    if (data == CB_ERR) {
        return nullptr;
    }
    return reinterpret_cast<const ATL::CComVariant*>(data);
}

// Goes from the last item to the first, so the later of two equal values is found. The -1 for no
// match can be passed to CB_SETCURSEL, which then clears the selection.
int CGridCtrl::CEditDropdownlist::FindItem(const VARIANT& value) const
{
    for (int i = static_cast<int>(SendMessage(CB_GETCOUNT)) - 1; i >= 0; --i) {
        const ATL::CComVariant* item = ItemValue(i);
        if (item != nullptr && *item == value) {
            return i;
        }
    }
    return -1;
}

bool CGridCtrl::CEditDropdownlist::IsListOpen() const
{
    return SendMessage(CB_GETDROPPEDSTATE) != FALSE;
}

LRESULT CGridCtrl::CEditDropdownlist::OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // While the list is open, Enter and Esc are left to the combo box, which closes its list with
    // them; editing ends only on a key pressed with the list closed.
    handled = !IsListOpen() && EndOrCancelFor(wParam, column_->owner);
    return 0;
}

LRESULT CGridCtrl::CEditDropdownlist::OnGetDlgCode(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    return DefWindowProc() | (WantsEnterOrEscape(lParam) ? DLGC_WANTMESSAGE : 0);
}

LRESULT CGridCtrl::CEditDropdownlist::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
    // The items are released while the window can still answer the CB_ messages that ReleaseItems
    // sends. The message stays unhandled so that the combo box can clean up after itself.
    ReleaseItems();
    handled = FALSE;
    return 0;
}

LRESULT CGridCtrl::CEditDropdownlist::OnReflectedCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // The rows window reflects the combo's WM_COMMAND back to it. CB_SETCURSEL sends no
    // CBN_SELCHANGE, so loading a value is not reported as an edit.
    if (HIWORD(wParam) != CBN_SELCHANGE) {
        handled = FALSE;
        return 0;
    }
    column_->NotifyEdited();
    return 0;
}

HWND CGridCtrl::CCellDropdownlist::CreateCombo(HFONT font, DWORD kindStyle)
{
    editor = CreateEditorWindow(L"COMBOBOX", L"", WS_VSCROLL | WS_TABSTOP | CBS_AUTOHSCROLL | kindStyle, 0,
                                column->owner->m_hWnd, font);
    return editor;
}

void CGridCtrl::CCellDropdownlist::CreateEditor(HFONT font)
{
    if (CreateCombo(font, CBS_DROPDOWNLIST) != nullptr) {
        combo_.SubclassWindow(editor);
    }
}

void CGridCtrl::CCellDropdownlist::MoveEditor(const RECT& rect, UINT flags)
{
    // Items are rebuilt from the column's choices only when the editor is shown, not on each move.
    // Filling clears the selection, so SetEditorValue has to come after the call that shows the
    // editor.
    if (flags & SWP_SHOWWINDOW) {
        combo_.Fill();
    }
    // A cell 20 pixels high gets a window of 120, the extra 100 being room for the list.
    RECT withList = rect;
    withList.bottom += kComboListRoom;
    CCell::MoveEditor(withList, flags);
}

void CGridCtrl::CCellDropdownlist::SetEditorValue(const VARIANT& value)
{
    CCell::SetEditorValue(value);
    ::SendMessageW(editor, CB_SETCURSEL, static_cast<WPARAM>(combo_.FindItem(value)), 0);
}

ATL::CComVariant CGridCtrl::CCellDropdownlist::GetEditorValue() const
{
    const int selected = static_cast<int>(::SendMessageW(editor, CB_GETCURSEL, 0, 0));
    const ATL::CComVariant* item = selected >= 0 ? combo_.ItemValue(selected) : nullptr;
    // With nothing selected the result is null, not the loaded value.
    if (item == nullptr) {
        ATL::CComVariant none;
        none.vt = VT_NULL;
        return none;
    }
    return ConvertedOrEditorValue(*item);
}

void CGridCtrl::CCellDropdownlist::HideEditor()
{
    // The dropped list is a window of its own, so it is closed before the combo box is hidden.
    if (editor != nullptr) {
        ::SendMessageW(editor, CB_SHOWDROPDOWN, FALSE, 0);
    }
    CCell::HideEditor();
}

// The editable combo box.

void CGridCtrl::CEditDropdown::SubclassEdit()
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    // The edit field inside the combo box is looked up by its child id first; GetComboBoxInfo is
    // the second way and needs cbSize set beforehand.
    HWND child = ::GetDlgItem(m_hWnd, kComboEditId);
    if (child == nullptr && ::GetComboBoxInfo(m_hWnd, &info)) {
        child = info.hwndItem;
    }
    if (child != nullptr) {
        edit.SubclassWindow(child);
    }
}

// Completes what was typed from the first item that starts with it, ignoring case. Typing "ab"
// with an item "ABC1" gives "abC1" with "C1" selected, so the next key typed replaces the
// suggestion. Without a match the text stays as it is.
void CGridCtrl::CEditDropdown::CompleteTypedText()
{
    const std::wstring typed = ATL::WindowText(edit.m_hWnd);
    if (typed.empty()) {
        return;
    }
    const int count = static_cast<int>(SendMessage(CB_GETCOUNT));
    for (int step = 1; step <= count; ++step) {
        // Starts at the second item and tries the first one last: three items are visited as 1, 2,
        // 0. An empty list never enters the loop, so there is no division by zero.
        const int index = step % count;
        const int length = static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
        // Shorter items cannot match, and skipping them keeps the comparison below within the
        // item's text. A failed length query, being negative, is skipped too.
        if (length < static_cast<int>(typed.size())) {
            continue;
        }
        // One more character than the length, for the terminating null that CB_GETLBTEXT writes;
        // the resize then removes it.
        std::wstring item(static_cast<size_t>(length) + 1, L'\0');
        SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<size_t>(length));
        if (::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, item.c_str(), static_cast<int>(typed.size()),
                             typed.c_str(), static_cast<int>(typed.size())) != CSTR_EQUAL) {
            continue;
        }
        // Selecting the item puts its text in the edit field, so the typed text has to be written
        // back afterwards to keep the user's own letter case.
        SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index));
        const std::wstring completed = typed + item.substr(typed.size());
        ::SetWindowTextW(edit.m_hWnd, completed.c_str());
        ::SendMessageW(edit.m_hWnd, EM_SETSEL, typed.size(), -1);
        return;
    }
}

LRESULT CGridCtrl::CEditDropdown::CDropDownEdit::OnChar(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    handled = !combo_->IsListOpen() && EndOrCancelFor(wParam, combo_->Column()->owner);
    return 0;
}

LRESULT CGridCtrl::CEditDropdown::CDropDownEdit::OnKeyUp(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // Completion waits for the key's release, when the typed character is already in the field.
    // The message goes on to the control in both branches.
    handled = FALSE;
    switch (wParam) {
    // Keys that delete or move the caret do not complete: after Backspace, the removed text would
    // come straight back.
    case VK_BACK: case VK_TAB: case VK_END: case VK_HOME:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_DELETE:
        return 0;
    default:
        combo_->CompleteTypedText();
        return 0;
    }
}

LRESULT CGridCtrl::CEditDropdown::CDropDownEdit::OnGetDlgCode(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    return DefWindowProc() | (WantsEnterOrEscape(lParam) ? DLGC_WANTMESSAGE : 0);
}

void CGridCtrl::CCellDropdown::CreateEditor(HFONT font)
{
    if (CreateCombo(font, CBS_DROPDOWN) != nullptr) {
        // The combo box is subclassed first, since SubclassEdit finds the inner edit field through
        // its m_hWnd.
        editable_.SubclassWindow(editor);
        editable_.SubclassEdit();
    }
}

void CGridCtrl::CCellDropdown::MoveEditor(const RECT& rect, UINT flags)
{
    if (flags & SWP_SHOWWINDOW) {
        editable_.Fill();
    }
    RECT withList = rect;
    withList.bottom += kComboListRoom;
    CCell::MoveEditor(withList, flags);
}

void CGridCtrl::CCellDropdown::SetEditorValue(const VARIANT& value)
{
    CCell::SetEditorValue(value);
    ::SendMessageW(editor, CB_SETCURSEL, static_cast<WPARAM>(editable_.FindItem(value)), 0);
}

ATL::CComVariant CGridCtrl::CCellDropdown::GetEditorValue() const
{
    // The value comes from the selected item, not from the text in the field.
    const int selected = static_cast<int>(::SendMessageW(editor, CB_GETCURSEL, 0, 0));
    const ATL::CComVariant* item = selected >= 0 ? editable_.ItemValue(selected) : nullptr;
    if (item == nullptr) {
        ATL::CComVariant none;
        none.vt = VT_NULL;
        return none;
    }
    return ConvertedOrEditorValue(*item);
}

void CGridCtrl::CCellDropdown::HideEditor()
{
    if (editor != nullptr) {
        ::SendMessageW(editor, CB_SHOWDROPDOWN, FALSE, 0);
    }
    CCell::HideEditor();
}

// Takes ownership of value even when there is no combo box to hold it. The item lasts until the
// next Fill, which rebuilds the list from the column's choices when the editor is shown.
void CGridCtrl::CCellDropdown::AddItem(ATL::CComVariant* value, const VARIANT& text)
{
    if (!editable_.m_hWnd) {
        delete value;
        return;
    }
    editable_.AddItem(value, GridValueText::ToText(text).value_or(L"").c_str());
}

// Dates and times.

LRESULT CGridCtrl::CEditDate::OnReflectedNotify(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || header->code != DTN_DATETIMECHANGE) {
        handled = FALSE;
        return 0;
    }
    column_->NotifyEdited();
    return 0;
}

void CGridCtrl::CCellDate::CreateEditor(HFONT font)
{
    // The date picker's window class has to be registered before a window of it can be created.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&controls);
    // DTS_SHOWNONE gives the picker a tick box for "no date", which stands for null when values
    // are loaded and read.
    const DWORD format = IsTime() ? DTS_TIMEFORMAT : DTS_SHORTDATEFORMAT;
    editor = CreateEditorWindow(DATETIMEPICK_CLASSW, L"", WS_TABSTOP | DTS_SHOWNONE | format, 0,
                                column->owner->m_hWnd, font);
    if (editor != nullptr) {
        picker_.SubclassWindow(editor);
    }
}

std::wstring CGridCtrl::CCellDate::FormatValue(const VARIANT& value) const
{
    // What cannot be shown as a date or time, empty values included, falls back on the base cell's
    // rules.
    if (auto shown = GridValueText::ToDateOrTime(value, IsTime(), LOCALE_SYSTEM_DEFAULT)) {
        return *shown;
    }
    return CCell::FormatValue(value);
}

void CGridCtrl::CCellDate::SetEditorValue(const VARIANT& value)
{
    CCell::SetEditorValue(value);
    ATL::CComVariant date;
    SYSTEMTIME time{};
    // The order matters: date.date is read only once the conversion to VT_DATE has succeeded. A
    // failure in any of the three steps sets the picker to "no date".
    if (GridValueText::IsEmptyOrNull(value) || FAILED(date.ChangeType(VT_DATE, &value)) ||
        !::VariantTimeToSystemTime(date.date, &time)) {
        ::SendMessageW(editor, DTM_SETSYSTEMTIME, GDT_NONE, 0);
        return;
    }
    ::SendMessageW(editor, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

ATL::CComVariant CGridCtrl::CCellDate::GetEditorValue() const
{
    SYSTEMTIME time{};
    ATL::CComVariant value;
    if (::SendMessageW(editor, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID) {
        value.vt = VT_NULL;
        return value;
    }
    double date = 0;
    if (!::SystemTimeToVariantTime(&time, &date)) {
        return column->editorValue;
    }
    // In a VT_DATE the fraction is the time of day, and the picker can hand one back even when it
    // shows only a date: 45000.75 becomes 45000.
    if (!IsTime()) {
        date = std::floor(date);
    }
    // The type is named because a bare double would make a VT_R8 value.
    return ATL::CComVariant(date, VT_DATE);
}

// Check boxes and push buttons.

LRESULT CGridCtrl::CEditCheck::OnChar(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // With endKeys_ off, Enter and Esc are not examined here and go to the button like other
    // characters.
    handled = endKeys_ && EndOrCancelFor(wParam, column_->owner);
    return 0;
}

LRESULT CGridCtrl::CEditCheck::OnGetDlgCode(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
    if (!endKeys_) {
        handled = FALSE;
        return 0;
    }
    return DefWindowProc() | (WantsEnterOrEscape(lParam) ? DLGC_WANTMESSAGE : 0);
}

LRESULT CGridCtrl::CEditCheck::OnKillFocus(UINT, WPARAM, LPARAM, BOOL& handled)
{
    column_->NotifyEdited();
    handled = FALSE;
    return 0;
}

LRESULT CGridCtrl::CEditCheck::OnReflectedColor(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
    // The hollow brush and the transparent text mode let what lies under the control show through.
    // A stock brush must not be deleted, so nothing has to be kept or freed.
    return reinterpret_cast<LRESULT>(::GetStockObject(HOLLOW_BRUSH));
}

void CGridCtrl::CCellCheck::CreateEditor(HFONT font)
{
    editor = CreateEditorWindow(L"BUTTON", column->title, WS_TABSTOP | BS_AUTOCHECKBOX, WS_EX_TRANSPARENT,
                                column->owner->m_hWnd, font);
    if (editor != nullptr) {
        button_.SubclassWindow(editor);
    }
}

void CGridCtrl::CCellCheck::SetEditorValue(const VARIANT& value)
{
    CCell::SetEditorValue(value);
    ::SendMessageW(editor, BM_SETCHECK, GridValueText::IsTicked(value) ? BST_CHECKED : BST_UNCHECKED, 0);
}

ATL::CComVariant CGridCtrl::CCellCheck::GetEditorValue() const
{
    // The tick comes back as a long, 0 or 1, whatever the column's type; CRow::SetValue converts
    // when it stores.
    return ATL::CComVariant(static_cast<long>(::SendMessageW(editor, BM_GETCHECK, 0, 0)));
}

void CGridCtrl::CCellCheck::Draw(HDC dc, const RECT& rect, const VARIANT& value) const
{
    // Empty and null draw no box at all, which sets them apart from an unticked value.
    if (GridValueText::IsEmptyOrNull(value)) {
        return;
    }
    RECT box = rect;
    ::DrawFrameControl(dc, &box, DFC_BUTTON,
                       DFCS_BUTTONCHECK | (GridValueText::IsTicked(value) ? DFCS_CHECKED : 0));
}

void CGridCtrl::CCellButton::CreateEditor(HFONT font)
{
    editor = CreateEditorWindow(L"BUTTON", column->title, WS_TABSTOP | BS_PUSHBUTTON, WS_EX_TRANSPARENT,
                                column->owner->m_hWnd, font);
    if (editor != nullptr) {
        button_.SubclassWindow(editor);
    }
}

void CGridCtrl::CCellButton::SetEditorValue(const VARIANT& value)
{
    CCell::SetEditorValue(value);
    ::SetWindowTextW(editor, TextOrEmpty(value).c_str());
}

ATL::CComVariant CGridCtrl::CCellButton::GetEditorValue() const
{
    return ATL::CComVariant(static_cast<long>(::SendMessageW(editor, BM_GETCHECK, 0, 0)));
}

void CGridCtrl::CCellButton::Draw(HDC dc, const RECT& rect, const VARIANT& value) const
{
    DrawButton(dc, rect, value, true);
}

void CGridCtrl::CCellButton::DrawDisabled(HDC dc, const RECT& rect, const VARIANT& value) const
{
    DrawButton(dc, rect, value, false);
}

// Draws both states of a button cell; an empty or null value leaves the cell without a button.
void CGridCtrl::CCellButton::DrawButton(HDC dc, const RECT& rect, const VARIANT& value, bool enabled) const
{
    if (GridValueText::IsEmptyOrNull(value)) {
        return;
    }
    RECT button = rect;
    ::DrawFrameControl(dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH | (enabled ? 0u : static_cast<UINT>(DFCS_INACTIVE)));
    // The DC is shared with the cells painted next, so its text colour and background mode are
    // saved here and put back at the end.
    const COLORREF previous = ::SetTextColor(dc, enabled ? RGB(0, 0, 0) : ::GetSysColor(COLOR_GRAYTEXT));
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, ShownText(value).c_str(), -1, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SetBkMode(dc, mode);
    ::SetTextColor(dc, previous);
}
