// The in-place editors, value conversion and display, and misuse that must
// neither throw nor change anything.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>

#include "GridTestHost.h"
#include "PixelProbe.h"
#include "ui/GridValueText.h"

namespace {

using Calls = std::vector<std::string>;

// A null value differs from an empty one in these tests: a cell never written is VT_EMPTY, and a
// text cell that was cleared is VT_NULL.
ATL::CComVariant Null()
{
    ATL::CComVariant value;
    value.vt = VT_NULL;
    return value;
}

// A VT_DATE value counts days, with the time of day as the fraction. Without hour and minute the
// result is therefore a whole day, which the editor tests compare exactly.
ATL::CComVariant Date(int year, int month, int day, int hour = 0, int minute = 0)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    double value = 0;
    ::SystemTimeToVariantTime(&time, &value);
    return ATL::CComVariant(value, VT_DATE);
}

// One editable column of a type, with choices for the combo boxes, and two rows.
class EditorHost : public GridHost {
public:
    explicit EditorHost(int type)
    {
        grid.AddColumn(L"值", 120, type, 1, VT_BSTR, L"");
        // Each choice has the same value and text, so the stored value can be compared with what
        // the combo box shows.
        for (const wchar_t* choice : {L"apple", L"apricot", L"banana"}) {
            grid.grid.columns[0]->AddChoice(ATL::CComVariant(choice), ATL::CComVariant(choice));
        }
        grid.AddRow();
        grid.AddRow();
    }
};

// One editor's round trip: the value loaded into the cell, the change made in the editor window,
// and the test of what is stored after a commit.
struct EditorCase {
    const char* what;
    int type;
    ATL::CComVariant loaded;
    std::function<void(HWND editor)> change;
    std::function<bool(const ATL::CComVariant& stored)> changedValue;
};

TEST(GridEditors, CommitAndCancelPerType)
{
    // The combo cases pick by index in the order the choices were added: 2 is banana and 1 is
    // apricot.
    const EditorCase cases[] = {
        {"text", CGridCtrl::kCellText, ATL::CComVariant(L"old"),
         [](HWND editor) { ::SetWindowTextW(editor, L"new"); },
         [](const ATL::CComVariant& v) { return v.vt == VT_BSTR && std::wstring(v.bstrVal) == L"new"; }},
        {"drop-down list", CGridCtrl::kCellDropdownlist, ATL::CComVariant(L"apple"),
         [](HWND editor) { ::SendMessageW(editor, CB_SETCURSEL, 2, 0); },
         [](const ATL::CComVariant& v) { return v.vt == VT_BSTR && std::wstring(v.bstrVal) == L"banana"; }},
        {"editable combo", CGridCtrl::kCellDropdown, ATL::CComVariant(L"banana"),
         [](HWND editor) { ::SendMessageW(editor, CB_SETCURSEL, 1, 0); },
         [](const ATL::CComVariant& v) { return v.vt == VT_BSTR && std::wstring(v.bstrVal) == L"apricot"; }},
        {"date", CGridCtrl::kCellDate, Date(2024, 3, 5),
         [](HWND editor) {
             SYSTEMTIME time{};
             // The hour is set on purpose: the stored value has to equal 31 December 2025 without
             // a time, so the date editor must drop it.
             time.wYear = 2025; time.wMonth = 12; time.wDay = 31; time.wHour = 13;
             ::SendMessageW(editor, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
         },
         [](const ATL::CComVariant& v) { return v.vt == VT_DATE && v.date == Date(2025, 12, 31).date; }},
        {"check box", CGridCtrl::kCellCheck, ATL::CComVariant(false),
         [](HWND editor) { ::SendMessageW(editor, BM_SETCHECK, BST_CHECKED, 0); },
         [](const ATL::CComVariant& v) { return GridValueText::IsTicked(v); }},
    };
    for (const EditorCase& c : cases) {
        // Both outcomes start from a new host, so neither sees the other's value or modified flag.
        for (const bool cancel : {true, false}) {
            EditorHost host(c.type);
            host.grid.SetCellValue(1, 0, c.loaded);
            // Read back from the grid and not taken from the case, because the text column may
            // store another type than it was given; a boolean, for example, is stored as text.
            const ATL::CComVariant before = host.grid.GetCellValue(1, 0);
            host.grid.grid.SelectRow(1);
            // Row -1 stands for the selected row, so the selection has to be made first.
            host.grid.grid.BeginEdit(-1, -1);
            ASSERT_TRUE(host.grid.grid.editing) << c.what;
            c.change(host.Editor(0));
            host.grid.grid.EndEdit(cancel);
            const ATL::CComVariant after = host.grid.GetCellValue(1, 0);
            if (cancel) {
                EXPECT_TRUE(after == before) << c.what;
                EXPECT_FALSE(host.grid.grid.rows[1]->modified) << c.what;
            } else {
                EXPECT_TRUE(c.changedValue(after)) << c.what;
                EXPECT_TRUE(host.grid.grid.rows[1]->modified) << c.what;
            }
            // Ending the edit hides the editor but does not destroy it, so its handle can still be
            // asked for its style.
            EXPECT_FALSE(::GetWindowLongW(host.Editor(0), GWL_STYLE) & WS_VISIBLE) << c.what;
        }
    }
}

TEST(GridEditors, EnterAndEscapeInTheTextEditor)
{
    for (const bool escape : {false, true}) {
        EditorHost host(CGridCtrl::kCellText);
        host.grid.grid.SelectRow(0);
        host.grid.grid.BeginEdit(-1, -1);
        ::SetWindowTextW(host.Editor(0), L"typed");
        ::SendMessageW(host.Editor(0), WM_CHAR, escape ? VK_ESCAPE : VK_RETURN, 0);
        EXPECT_FALSE(host.grid.grid.editing);
        // Enter stores the typed text. Escape leaves the cell as it was, and "<0>" is how the host
        // shows a cell that was never written.
        EXPECT_EQ(host.Text(0, 0), escape ? L"<0>" : L"typed");
    }
}

TEST(GridEditors, UntouchedEmptyCellStaysUnchanged)
{
    EditorHost host(CGridCtrl::kCellText);
    host.grid.grid.SelectRow(0);
    host.grid.grid.BeginEdit(-1, -1);
    // An empty editor over an empty cell counts as no change. The cell has to stay VT_EMPTY and
    // must not turn into a null or an empty string.
    EXPECT_FALSE(host.grid.grid.CommitEdit());
    host.grid.grid.EndEdit(false);
    EXPECT_FALSE(host.grid.grid.rows[0]->modified);
    EXPECT_EQ(host.grid.GetCellValue(0, 0).vt, VT_EMPTY);
    EXPECT_TRUE(host.listener.edited.empty());
}

TEST(GridEditors, ClearingATextReportsAnEmptyString)
{
    EditorHost host(CGridCtrl::kCellText);
    host.grid.SetCellValue(0, 0, ATL::CComVariant(L"abc"));
    host.grid.grid.SelectRow(0);
    host.grid.grid.BeginEdit(-1, -1);
    ::SetWindowTextW(host.Editor(0), L"");
    ::SendMessageW(host.Editor(0), WM_KILLFOCUS, 0, 0);
    // Losing the focus reports the text to the listener, once, although editing goes on.
    ASSERT_EQ(host.listener.edited.size(), 1u);
    // The report names the column by its name, which was left empty when the column was added and
    // so became the title.
    EXPECT_EQ(host.listener.edited[0].first, L"值");
    EXPECT_EQ(host.listener.edited[0].second.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(host.listener.edited[0].second.bstrVal), L"");
    // The row changes only when editing ends.
    EXPECT_EQ(host.Text(0, 0), L"abc");
    host.grid.grid.EndEdit(false);
    // The listener was given an empty string, but the row stores a cleared text as null.
    EXPECT_EQ(host.grid.GetCellValue(0, 0).vt, VT_NULL);
}

// The editors' notifications reach them reflected by the rows window.
TEST(GridEditors, ReflectedNotificationsReportChanges)
{
    {
        EditorHost host(CGridCtrl::kCellDropdownlist);
        host.grid.grid.SelectRow(0);
        host.grid.grid.BeginEdit(-1, -1);
        // Setting the selection by message does not make a combo box notify its parent, so the
        // test sends the notification to the rows window itself.
        HWND combo = host.Editor(0);
        ::SendMessageW(combo, CB_SETCURSEL, 1, 0);
        ::SendMessageW(host.Rows(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(combo), CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(combo));
        ASSERT_EQ(host.listener.edited.size(), 1u);
        EXPECT_TRUE(host.listener.edited[0].second == ATL::CComVariant(L"apricot"));
    }
    {
        EditorHost host(CGridCtrl::kCellDate);
        host.grid.SetCellValue(0, 0, Date(2024, 3, 5));
        host.grid.grid.SelectRow(0);
        host.grid.grid.BeginEdit(-1, -1);
        HWND picker = host.Editor(0);
        SYSTEMTIME time{};
        time.wYear = 2024; time.wMonth = 3; time.wDay = 6;
        ::SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
        // The change notification is built by hand. It names the picker as its sender, because the
        // rows window has to find the control to which it reflects the message.
        NMDATETIMECHANGE change{};
        change.nmhdr.hwndFrom = picker;
        change.nmhdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(picker));
        change.nmhdr.code = DTN_DATETIMECHANGE;
        change.dwFlags = GDT_VALID;
        change.st = time;
        ::SendMessageW(host.Rows(), WM_NOTIFY, change.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change));
        ASSERT_EQ(host.listener.edited.size(), 1u);
        EXPECT_EQ(host.listener.edited[0].second.vt, VT_DATE);
        EXPECT_EQ(host.listener.edited[0].second.date, Date(2024, 3, 6).date);
    }
}

TEST(GridEditors, ComboCompletionFindsItemZeroLast)
{
    EditorHost host(CGridCtrl::kCellDropdown);
    host.grid.grid.SelectRow(0);
    host.grid.grid.BeginEdit(-1, -1);
    HWND combo = host.Editor(0);
    // A combo box with an edit field holds it as a child window with this id; the typed text and
    // the key go there, not to the combo box itself.
    HWND edit = ::GetDlgItem(combo, 1001);
    ASSERT_NE(edit, nullptr);
    struct Case {
        const wchar_t* typed;
        UINT key;
        const wchar_t* shown;
        int selectionStart;
        int selected;
    };
    // The search starts after item 0 and comes back to it last. "ap" therefore finds apricot, with
    // "ricot" selected from position 2 so that further typing replaces it. "APP" does not fit
    // apricot, so it reaches apple and shows "APPle".
    const Case cases[] = {
        {L"ap", 'P', L"apricot", 2, 1},   // item 1 before item 0
        {L"APP", 'P', L"APPle", 3, 0},    // case ignored; the typed text kept
        {L"b", 'B', L"banana", 1, 2},
        {L"x", 'X', L"x", 1, -1},         // nothing begins so
        {L"ap", VK_BACK, L"ap", 2, -1},   // Backspace never completes
    };
    // The selection is cleared before each case; otherwise the cases that expect -1 would find the
    // item chosen by the case before.
    for (const Case& c : cases) {
        ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ::SetWindowTextW(edit, c.typed);
        ::SendMessageW(edit, EM_SETSEL, wcslen(c.typed), wcslen(c.typed));
        ::SendMessageW(edit, WM_KEYUP, c.key, 0);
        EXPECT_EQ(ATL::WindowText(edit), c.shown) << c.shown;
        DWORD start = 0, end = 0;
        ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(static_cast<int>(start), c.selectionStart) << c.shown;
        // The selection reaches to the end of the shown text. Where nothing was completed, start
        // and end are equal and nothing is selected.
        EXPECT_EQ(static_cast<int>(end), static_cast<int>(wcslen(c.shown))) << c.shown;
        EXPECT_EQ(static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0)), c.selected) << c.shown;
    }
}

TEST(GridEditors, TabMovesBetweenTheOpenEditors)
{
    GridHost host;
    host.window.ShowWindow(SW_SHOWNOACTIVATE);
    host.AddColumns({60, 60}, CGridCtrl::kCellText);
    host.AddRows(1);
    host.grid.grid.SelectRow(0);
    host.grid.grid.BeginEdit(-1, -1);
    ASSERT_EQ(::GetFocus(), host.Editor(0));
    // The message goes straight to the grid, as a message loop would offer it before dispatching.
    // True means that it is used up.
    MSG tab{host.Editor(0), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(host.grid.PreTranslateMessage(&tab));
    EXPECT_EQ(::GetFocus(), host.Editor(1));
    MSG other{host.Editor(1), WM_KEYDOWN, 'A', 0, 0, {}};
    // Keys other than Tab have to be left to the editor, or nothing could be typed.
    EXPECT_FALSE(host.grid.PreTranslateMessage(&other));
}

TEST(GridValues, ShownText)
{
    GridHost host;
    host.grid.AddColumn(L"choices", 80, CGridCtrl::kCellNone, 1, VT_I4, L"");
    host.grid.AddColumn(L"amount", 80, CGridCtrl::kCellNone, 1, VT_R8, L"");
    host.grid.AddColumn(L"date", 80, CGridCtrl::kCellDate, 1, VT_BSTR, L"");
    host.grid.AddColumn(L"time", 80, CGridCtrl::kCellTime, 1, VT_BSTR, L"");
    CGridCtrl::CColumn& choices = *host.grid.grid.columns[0];
    // The value 1 is given two texts, and the one added later is shown.
    choices.AddChoice(ATL::CComVariant(1), ATL::CComVariant(L"one"));
    choices.AddChoice(ATL::CComVariant(2), ATL::CComVariant(L"two"));
    choices.AddChoice(ATL::CComVariant(1), ATL::CComVariant(L"uno"));
    EXPECT_EQ(choices.cell->FormatValue(ATL::CComVariant(1)), L"uno");  // searched from the last
    EXPECT_EQ(choices.cell->FormatValue(ATL::CComVariant(2)), L"two");
    // A value that has no choice is shown in brackets, so it does not pass for a choice; a null
    // value is shown as nothing.
    EXPECT_EQ(choices.cell->FormatValue(ATL::CComVariant(7)), L"[7]");
    EXPECT_EQ(choices.cell->FormatValue(Null()), L"");
    EXPECT_EQ(host.grid.grid.columns[2]->valueType, VT_DATE);  // date types force VT_DATE
    EXPECT_EQ(host.grid.grid.columns[3]->valueType, VT_DATE);
    EXPECT_EQ(host.grid.grid.columns[3]->name, L"time");       // an empty name takes the title

    struct Case {
        double value;
        LCID locale;
        const wchar_t* expected;
    };
    // Amounts are rounded to two decimals and grouped by thousands, so 1234567.891 becomes
    // 1,234,567.89. The separators follow the locale passed in: the last case has a point between
    // the groups and a comma before the decimals.
    const Case amounts[] = {
        {1234567.891, MAKELCID(0x0409, SORT_DEFAULT), L"1,234,567.89"},
        {-5, MAKELCID(0x0409, SORT_DEFAULT), L"-5.00"},
        {0.5, MAKELCID(0x0409, SORT_DEFAULT), L"0.50"},
        {1234.5, MAKELCID(0x0407, SORT_DEFAULT), L"1.234,50"},
    };
    for (const Case& c : amounts) {
        EXPECT_EQ(GridValueText::ToAmount(ATL::CComVariant(c.value), c.locale).value_or(L"?"), c.expected);
    }
    // Text that is not a number gives no value, so the caller can tell it from an amount of zero.
    EXPECT_FALSE(GridValueText::ToAmount(ATL::CComVariant(L"abc"), 0x0409).has_value());

    const LCID english = MAKELCID(0x0409, SORT_DEFAULT);
    // One value holds both parts, and the flag chooses between them: false gives the date, true
    // gives the time, with 14:30 shown as 2:30:00 PM.
    EXPECT_EQ(GridValueText::ToDateOrTime(Date(2024, 3, 5, 14, 30), false, english).value_or(L"?"), L"3/5/2024");
    EXPECT_EQ(GridValueText::ToDateOrTime(Date(2024, 3, 5, 14, 30), true, english).value_or(L"?"), L"2:30:00 PM");
    EXPECT_FALSE(GridValueText::ToDateOrTime(ATL::CComVariant(L"no date"), false, english).has_value());
    // A date cell falls back to the plain text for what is no date.
    EXPECT_EQ(host.grid.grid.columns[2]->cell->FormatValue(ATL::CComVariant(L"no date")), L"no date");
}

TEST(GridValues, BooleansRoundTripThroughTextColumns)
{
    GridHost host;
    host.grid.AddColumn(L"选择", 50, CGridCtrl::kCellCheck, 1, VT_BSTR, L"");
    host.grid.AddRow();
    for (const bool flag : {true, false}) {
        host.grid.SetCellValue(0, 0, ATL::CComVariant(flag));
        ATL::CComVariant stored = host.grid.GetCellValue(0, 0);
        // The column's type is text, so the boolean is converted when it is stored.
        EXPECT_EQ(stored.vt, VT_BSTR);
        // The wording of the stored text is left open; it only has to convert back to the same
        // boolean.
        ASSERT_TRUE(SUCCEEDED(stored.ChangeType(VT_BOOL)));
        EXPECT_EQ(stored.boolVal, flag ? VARIANT_TRUE : VARIANT_FALSE);
    }
}

TEST(GridValues, RowItemValue)
{
    GridHost host;
    host.AddColumns({50});
    host.AddRows(2);
    // A new row's item value is the integer 0. An empty value is what a row outside the table
    // gives, so the two can be told apart.
    ATL::CComVariant initial = host.grid.GetRowItemValue(1);
    EXPECT_EQ(initial.vt, VT_INT);
    EXPECT_EQ(initial.intVal, 0);
    host.grid.SetRowItemValue(1, ATL::CComVariant(L"A001"));
    EXPECT_TRUE(host.grid.GetRowItemValue(1) == ATL::CComVariant(L"A001"));
    // Setting the item value of row 1 must leave row 0 with its initial one.
    EXPECT_EQ(host.grid.GetRowItemValue(0).vt, VT_INT);
}

// Rows and columns addressed outside the table: nothing thrown, nothing changed.
TEST(GridMisuse, NothingThrowsAndNothingChanges)
{
    // The act has to run without an exception; the check then looks at the state it left.
    struct Case {
        const char* what;
        std::function<void(GridHost&)> act;
        std::function<void(GridHost&)> check;
    };
    // The table has three rows and two columns, so row 3 is the first one past the end. The cases
    // try rows and columns on both sides of the valid range.
    const Case cases[] = {
        {"write below the rows", [](GridHost& h) { h.grid.SetCellValue(5, 0, ATL::CComVariant(L"x")); },
         [](GridHost& h) { EXPECT_EQ(h.grid.grid.GetRowCount(), 3); }},
        {"write above the rows", [](GridHost& h) { h.grid.SetCellValue(-1, 0, ATL::CComVariant(L"x")); },
         [](GridHost& h) { EXPECT_EQ(h.Text(0, 0), L"0"); }},
        {"write past the columns", [](GridHost& h) { h.grid.SetCellValue(0, 9, ATL::CComVariant(L"x")); },
         [](GridHost& h) { EXPECT_EQ(h.grid.grid.rows[0]->values.size(), 2u); }},
        {"item value outside", [](GridHost& h) { h.grid.SetRowItemValue(3, ATL::CComVariant(1)); },
         [](GridHost& h) {
             EXPECT_EQ(h.grid.GetRowItemValue(3).vt, VT_EMPTY);
             EXPECT_EQ(h.grid.GetRowItemValue(-1).vt, VT_EMPTY);
         }},
        {"delete outside", [](GridHost& h) { h.grid.DeleteRow(3); },
         [](GridHost& h) {
             EXPECT_EQ(h.grid.grid.GetRowCount(), 3);
             // The listener is told of the requested row before the grid finds that it does not
             // exist. The row-change calls carry -1 because no row is selected, and all three rows
             // remain.
             EXPECT_EQ(h.listener.calls, (Calls{"OnRowDeleting(3)", "OnRowChanging(-1)", "OnRowChanged(-1)"}));
         }},
        {"edit outside", [](GridHost& h) { h.grid.grid.BeginEdit(7, 0); },
         [](GridHost& h) {
             EXPECT_FALSE(h.grid.grid.editing);
             // Here too the listener is asked first, with the row as requested, and then no
             // editing starts.
             EXPECT_EQ(h.listener.calls, Calls{"OnEditBeginning(7)"});
         }},
        {"selection left past the end by a refused change",
         [](GridHost& h) {
             // The last row is selected and the listener refuses to let the selection move.
             // Deleting row 0 leaves rows 0 and 1 while the selection still says 2, so Enter, the
             // edit command and painting all meet a row that is gone.
             h.grid.grid.SelectRow(2);
             h.listener.allowRowChange = false;
             h.grid.DeleteRow(0);
             h.Key(VK_RETURN);
             h.grid.SendMessage(WM_COMMAND, MAKEWPARAM(CGridCtrl::ID_GRID_EDITROW, 0), 0);
             PixelProbe paint(h.Rows(), WM_PRINTCLIENT);
         },
         [](GridHost& h) {
             EXPECT_EQ(h.grid.grid.GetRowCount(), 2);
             EXPECT_FALSE(h.grid.grid.editing);
         }},
        {"double click below the last row reading its item value",
         [](GridHost& h) {
             struct Reader : RecordingListener {
                 CGridCtrl* grid = nullptr;
                 // Starts with a type the grid is not expected to return, so the check also fails
                 // if the double click never reaches the listener.
                 VARTYPE read = VT_ILLEGAL;
                 void OnDblClick(CGridCtrl*, int, int row) override { read = grid->GetRowItemValue(row).vt; }
             };
             Reader reader;
             reader.grid = &h.grid;
             h.grid.grid.listener = &reader;
             // Five row heights down is below the three rows, so the listener gets a row outside
             // the table.
             h.Press(40, 5 * h.Pitch(), WM_LBUTTONDBLCLK);
             // The reader is local to this lambda, so the grid must get its lasting listener back
             // before the reader is destroyed.
             h.grid.grid.listener = &h.listener;
             EXPECT_EQ(reader.read, VT_EMPTY);
         },
         [](GridHost&) {}},
        {"a column added while rows exist",
         [](GridHost& h) {
             // The existing rows were made with two values each. Painting, editing and writing all
             // have to cope with a column index beyond what such a row holds.
             h.grid.AddColumn(L"late", 50, CGridCtrl::kCellText, 1, VT_BSTR, L"");
             PixelProbe paint(h.Rows(), WM_PRINTCLIENT);
             h.grid.grid.SelectRow(0);
             // The new column is named here, while the row is still taken from the selection.
             h.grid.grid.BeginEdit(-1, 2);
             ::SetWindowTextW(h.Editor(2), L"filled");
             h.grid.grid.EndEdit(false);
             h.grid.SetCellValue(1, 2, ATL::CComVariant(L"second"));
         },
         [](GridHost& h) {
             EXPECT_EQ(h.Text(0, 2), L"filled");
             EXPECT_EQ(h.Text(1, 2), L"second");
             // Row 2 was not written in the new column, so it reads as empty.
             EXPECT_EQ(h.grid.GetCellValue(2, 2).vt, VT_EMPTY);
         }},
    };
    for (const Case& c : cases) {
        GridHost host;
        host.AddColumns({50, 50});
        host.AddRows(3);
        // Adding columns and rows may already have called the listener; clearing the record lets a
        // case compare the whole list.
        host.listener.calls.clear();
        // A failure here does not end the loop, so the check and the remaining cases still run.
        EXPECT_NO_THROW(c.act(host)) << c.what;
        c.check(host);
    }
}

}  // namespace
