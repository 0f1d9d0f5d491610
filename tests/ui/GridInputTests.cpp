// Selection, keys, clicks, the header drag, the row menu and commands, with
// the listener's calls compared to what each step should report.
#include <gtest/gtest.h>

#include "GridTestHost.h"
#include "windowlayer/PopupMenus.h"

namespace {

using Calls = std::vector<std::string>;

// The wheel distance travels as a signed 16-bit number in the high word, so -60 is packed as
// 0xFFC4. The low word is 0, meaning no key or button is held.
WPARAM WheelDelta(int delta)
{
    return MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta)));
}

// Each case gets a fresh grid. Without a selection, Up enters from the bottom and Down from the
// top; at either end the selection stays where it is, and without rows it stays -1.
TEST(GridInput, KeyTable)
{
    struct Case {
        const char* what;
        int rows;
        int selected;
        UINT key;
        int expected;
    };
    const Case cases[] = {
        {"Up without selection: the last row", 5, -1, VK_UP, 4},
        {"Up on row 0: nothing", 5, 0, VK_UP, 0},
        {"Up", 5, 3, VK_UP, 2},
        {"Down without selection: row 0", 5, -1, VK_DOWN, 0},
        {"Down", 5, 2, VK_DOWN, 3},
        {"Down on the last row: nothing", 5, 4, VK_DOWN, 4},
        {"Down without rows: nothing", 0, -1, VK_DOWN, -1},
        {"Home", 5, 3, VK_HOME, 0},
        {"End", 5, 1, VK_END, 4},
        {"Home without rows", 0, -1, VK_HOME, -1},
        {"another key", 5, 2, 'A', 2},
    };
    for (const Case& c : cases) {
        GridHost host;
        host.AddColumns({50});
        host.AddRows(c.rows);
        // Writing the field directly sets the starting point without going through SelectRow.
        host.grid.grid.selectedRow = c.selected;
        host.Key(c.key);
        EXPECT_EQ(host.grid.grid.selectedRow, c.expected) << c.what;
    }
}

// A page is a whole number of rows, so after one page down the offset divided by the pitch is the
// index of the row at the top, and that row is selected.
TEST(GridInput, PageKeysScrollAPageAndSelectTheTopRow)
{
    GridHost host(300, 200);
    host.AddColumns({50});
    host.AddRows(100);
    CGridCtrl::CGrid& grid = host.grid.grid;
    const int page = grid.GetPageSize().cy;
    // With a page of 0 the offset checks below would hold even if the keys did nothing.
    ASSERT_GT(page, 0);
    host.Key(VK_NEXT);
    EXPECT_EQ(grid.GetScrollOffset().y, page);
    EXPECT_EQ(grid.selectedRow, page / host.Pitch());
    // Two pages down and one up must end where the first page down did.
    host.Key(VK_NEXT);
    host.Key(VK_PRIOR);
    EXPECT_EQ(grid.GetScrollOffset().y, page);
    EXPECT_EQ(grid.selectedRow, page / host.Pitch());
    host.Key(VK_END);
    EXPECT_EQ(grid.selectedRow, 99);
    RECT client{};
    grid.GetClientRect(&client);
    // End scrolls only until the last row touches the client's bottom edge, which is also the
    // largest offset.
    EXPECT_EQ(grid.GetScrollOffset().y, 100 * host.Pitch() - client.bottom);
}

TEST(GridInput, WheelScrollsByWholeNotchesAndSidewaysWhenNothingScrollsDown)
{
    // The distance per notch is a user setting, so the expected offset is worked out from it. With
    // 3 lines and a pitch of 20 one notch is 60 pixels.
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    {
        GridHost host(300, 200);
        // With the row numbers the content is 332 wide, so this grid could move sideways too; the
        // wheel must still prefer the vertical direction.
        host.AddColumns({100, 100, 100});
        host.AddRows(100);
        CGridCtrl::CGrid& grid = host.grid.grid;
        ::SendMessageW(host.Rows(), WM_MOUSEWHEEL, WheelDelta(-WHEEL_DELTA / 2), 0);
        EXPECT_EQ(grid.GetScrollOffset().y, 0);  // half a notch: kept for the next
        ::SendMessageW(host.Rows(), WM_MOUSEWHEEL, WheelDelta(-WHEEL_DELTA / 2), 0);
        // The two halves add up to one full notch. A negative distance moves down.
        EXPECT_EQ(grid.GetScrollOffset().y, static_cast<int>(lines) * host.Pitch());
        EXPECT_EQ(grid.GetScrollOffset().x, 0);
    }
    {
        GridHost host(300, 200);
        host.AddColumns({100, 100, 100});  // wider than the client, every row visible
        host.AddRows(2);
        CGridCtrl::CGrid& grid = host.grid.grid;
        ::SendMessageW(host.Rows(), WM_MOUSEWHEEL, WheelDelta(-WHEEL_DELTA), 0);
        EXPECT_EQ(grid.GetScrollOffset().y, 0);
        // Only the direction is fixed here, not the distance.
        EXPECT_GT(grid.GetScrollOffset().x, 0);
        ::SendMessageW(host.Rows(), WM_MOUSEHWHEEL, WheelDelta(-WHEEL_DELTA), 0);
        // A notch of the horizontal wheel, with the same negative sign, goes back to the left
        // edge.
        EXPECT_EQ(grid.GetScrollOffset().x, 0);
    }
}

TEST(GridInput, InsertAndDeleteOnlyWithRowCommands)
{
    for (const bool commands : {false, true}) {
        GridHost host(400, 300, CGridCtrl::kDefaultFlags | (commands ? CGridCtrl::kRowCommands : 0));
        host.AddColumns({50});
        host.AddRows(2);
        host.Key(VK_INSERT);
        EXPECT_EQ(host.grid.grid.GetRowCount(), commands ? 3 : 2);
        // Adding a row can start an edit, so it is ended before the selection moves to row 0.
        // Delete acts on the selected row.
        host.grid.grid.EndEdit(true);
        host.grid.grid.SelectRow(0);
        const int before = host.grid.grid.GetRowCount();
        host.Key(VK_DELETE);
        EXPECT_EQ(host.grid.grid.GetRowCount(), commands ? before - 1 : before) << commands;
        // The host fills cells with row * 10 + column, so "10" in row 0 shows that the old row 0
        // is gone and row 1 moved up.
        EXPECT_EQ(host.Text(0, 0), commands ? L"10" : L"0");
    }
}

// Row and column are worked out from the point alone. OnRowChanging and OnClick receive that raw
// row, here 3 in a grid of three, while OnRowChanged receives the selection that results, -1.
TEST(GridInput, ClickSelectsAndReportsTheUnclampedRow)
{
    GridHost host;
    host.AddColumns({50, 60});
    host.AddRows(3);
    const int pitch = host.Pitch();
    // With the numbers 32 wide and column 0 50 wide, x = 90 lies in column 1 and x = 40 in column
    // 0.
    host.Press(90, pitch + 2);  // row 1, column 1
    host.Press(40, pitch + 5);  // the same row again: only OnClick
    host.Press(10, 3 * pitch + 2);  // below the last row, over the numbers
    // The right button selects and reports in the same way as the left.
    host.Press(300, 0, WM_RBUTTONDOWN);  // right button, past the columns
    EXPECT_EQ(host.listener.calls, (Calls{"OnRowChanging(1)", "OnRowChanged(1)", "OnClick(1,1)", "OnClick(1,0)",
                                          "OnRowChanging(3)", "OnRowChanged(-1)", "OnClick(3,-1)",
                                          "OnRowChanging(0)", "OnRowChanged(0)", "OnClick(0,-1)"}));
}

// The first press already tries to move the selection to row 3; what the double click does depends
// on whether that was allowed. OnDblClick reports -1 either way, even when row 1 is still selected
// and being edited.
TEST(GridInput, DoubleClickBelowTheLastRow)
{
    for (const bool veto : {false, true}) {
        GridHost host;
        host.AddColumns({50}, CGridCtrl::kCellText);
        host.AddRows(3);
        host.grid.grid.SelectRow(1);
        host.listener.calls.clear();
        host.listener.allowRowChange = !veto;
        const int y = 3 * host.Pitch() + 4;
        host.Press(40, y);
        // Windows sends a button-down before the double-click message, so both are sent here. The
        // second adds no OnClick of its own.
        host.Press(40, y, WM_LBUTTONDBLCLK);
        if (veto) {
            // The selection stayed, so the editors open on it.
            EXPECT_EQ(host.listener.calls, (Calls{"OnRowChanging(3)", "OnClick(3,0)", "OnEditBeginning(1)",
                                                  "OnEditBegun(1)", "OnDblClick(-1)"}));
            EXPECT_TRUE(host.grid.grid.editing);
        } else {
            EXPECT_EQ(host.listener.calls,
                      (Calls{"OnRowChanging(3)", "OnRowChanged(-1)", "OnClick(3,0)", "OnDblClick(-1)"}));
            EXPECT_FALSE(host.grid.grid.editing);
        }
    }
}

// The point is in row 1, column 1, so the focus must go to that column's editor and not to the
// first. OnDblClick comes last, once the editor is open.
TEST(GridInput, DoubleClickOnARowEditsTheClickedColumn)
{
    GridHost host;
    host.AddColumns({50, 50}, CGridCtrl::kCellText);
    host.AddRows(3);
    host.Press(90, host.Pitch() + 3);
    host.Press(90, host.Pitch() + 3, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(host.grid.grid.editing);
    EXPECT_EQ(::GetFocus(), host.Editor(1));
    EXPECT_EQ(host.listener.calls.back(), "OnDblClick(1)");
}

// Each refusal is tried separately, and the permission is given back before the next step, so that
// one veto cannot hide another.
TEST(GridInput, Vetoes)
{
    GridHost host;
    host.AddColumns({50}, CGridCtrl::kCellText);
    host.AddRows(3);
    CGridCtrl::CGrid& grid = host.grid.grid;
    grid.SelectRow(0);

    host.listener.allowRowChange = false;
    EXPECT_FALSE(grid.SelectRow(2));
    EXPECT_EQ(grid.selectedRow, 0);
    host.listener.allowRowChange = true;

    grid.BeginEdit(-1, -1);
    // Forbidden only after the edit has begun. The row change is then allowed, but it needs the
    // edit to end, and that refusal is enough to stop it.
    host.listener.allowEditEnd = false;
    host.listener.calls.clear();
    EXPECT_FALSE(grid.SelectRow(2));
    EXPECT_TRUE(grid.editing);
    EXPECT_EQ(grid.selectedRow, 0);
    // The order counts: the row change is asked about first, then the end of the edit. No
    // OnRowChanged follows, because the row did not change.
    EXPECT_EQ(host.listener.calls, (Calls{"OnRowChanging(2)", "OnEditEnding"}));
    host.listener.allowEditEnd = true;
    EXPECT_TRUE(grid.EndEdit(false));

    host.listener.allowDelete = false;
    host.grid.DeleteRow(1);
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.selectedRow, 0);
}

// Deleting a row first clears the selection, which the listener may refuse. The deletion goes on
// regardless; only allowDelete can stop it. OnRowChanged is missing because the change was
// refused.
TEST(GridInput, DeleteRowIgnoresARefusedSelectionChange)
{
    GridHost host;
    host.AddColumns({50});
    host.AddRows(3);
    host.grid.grid.SelectRow(2);
    host.listener.calls.clear();
    host.listener.allowRowChange = false;
    host.grid.DeleteRow(0);
    EXPECT_EQ(host.grid.grid.GetRowCount(), 2);
    EXPECT_EQ(host.Text(0, 0), L"10");
    EXPECT_EQ(host.listener.calls, (Calls{"OnRowDeleting(0)", "OnRowChanging(-1)"}));
}

// The listener is asked before the read-only flag takes effect, so OnEditBeginning appears for
// both Enter and the double click, but OnEditBegun for neither.
TEST(GridInput, ReadOnlyAsksButOpensNoEditor)
{
    GridHost host(400, 300, CGridCtrl::kDefaultFlags | CGridCtrl::kReadOnly);
    host.AddColumns({50}, CGridCtrl::kCellText);
    host.AddRows(2);
    host.grid.grid.SelectRow(1);
    host.listener.calls.clear();
    host.Key(VK_RETURN);
    // Sent without a button-down before it, so no OnClick appears in the calls.
    host.Press(20 + 32, host.Pitch() + 2, WM_LBUTTONDBLCLK);
    EXPECT_EQ(host.listener.calls, (Calls{"OnEditBeginning(1)", "OnEditBeginning(1)", "OnDblClick(1)"}));
    EXPECT_FALSE(host.grid.grid.editing);
    EXPECT_FALSE(::IsWindowVisible(host.Editor(0)));
}

// The flag governs the keys and the context menu, not the commands themselves, so a WM_COMMAND
// sent by other code still works.
TEST(GridInput, CommandsActWhateverTheFlags)
{
    GridHost host(400, 300, CGridCtrl::kRowNumbers);  // no row commands
    host.AddColumns({50}, CGridCtrl::kCellText);
    host.AddRows(2);
    host.grid.SendMessage(WM_COMMAND, MAKEWPARAM(CGridCtrl::ID_GRID_ADDROW, 0), 0);
    EXPECT_EQ(host.grid.grid.GetRowCount(), 3);
    // The new row is reported before it is selected, and it is selected before its editors open.
    EXPECT_EQ(host.listener.calls, (Calls{"OnRowAdded(2)", "OnRowChanging(2)", "OnRowChanged(2)",
                                          "OnEditBeginning(2)", "OnEditBegun(2)"}));
    EXPECT_TRUE(host.grid.grid.editing);
    // IsWindowVisible is false when a parent window is hidden, so the editor's own WS_VISIBLE
    // style is accepted as well.
    EXPECT_TRUE(::IsWindowVisible(host.Editor(0)) || (::GetWindowLongW(host.Editor(0), GWL_STYLE) & WS_VISIBLE));
    // The edit on the new row is still open here; deleting the row has to end it too.
    host.grid.SendMessage(WM_COMMAND, MAKEWPARAM(CGridCtrl::ID_GRID_DELETEROW, 0), 0);
    EXPECT_EQ(host.grid.grid.GetRowCount(), 2);
    EXPECT_FALSE(host.grid.grid.editing);
    // No context menu without row commands.
    int menus = 0;
    // The handler answers in place of a menu on the screen. It counts the request and returns 0,
    // which chooses no command.
    ATL::ScopedPopupMenuHandler handler([&](const ATL::PopupMenuRequest&) { return ++menus, 0u; });
    host.grid.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(host.Rows()), MAKELPARAM(-1, -1));
    EXPECT_EQ(menus, 0);
}

TEST(GridInput, RowMenuFromTheKeyboardOpensAtTheControlsCorner)
{
    GridHost host(400, 300, CGridCtrl::kDefaultFlags | CGridCtrl::kRowCommands);
    host.AddColumns({50});
    host.AddRows(2);
    std::vector<std::pair<std::wstring, UINT>> items;
    POINT at{};
    // Captured by reference, so changing it later changes what the handler chooses next time.
    UINT answer = CGridCtrl::ID_GRID_ADDROW;
    ATL::ScopedPopupMenuHandler handler([&](const ATL::PopupMenuRequest& request) {
        at = request.point;
        // The handler runs twice in this test, and the second menu must not be added to the first.
        items.clear();
        for (int i = 0; i < ::GetMenuItemCount(request.menu); ++i) {
            wchar_t text[64] = {};
            ::GetMenuStringW(request.menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            // Only the grey bit is kept, so other state flags cannot disturb the comparison.
            items.emplace_back(text, ::GetMenuState(request.menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED);
        }
        return answer;
    });
    // Coordinates of -1, -1 mean that the menu was asked for from the keyboard, with no mouse
    // position to use.
    host.grid.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(host.Rows()), MAKELPARAM(-1, -1));
    POINT corner{10, 10};
    ::ClientToScreen(host.grid.m_hWnd, &corner);
    EXPECT_EQ(at.x, corner.x);
    EXPECT_EQ(at.y, corner.y);
    using Items = std::vector<std::pair<std::wstring, UINT>>;
    // Nothing is selected yet, so the commands that need a row are grey.
    EXPECT_EQ(items, (Items{{L"Add Row\tIns", 0}, {L"Delete Row\tDel", MF_GRAYED}, {L"Edit Row\tEnter", MF_GRAYED}}));
    EXPECT_EQ(host.grid.grid.GetRowCount(), 3);  // the chosen command ran

    // A point on no monitor moves into the nearest work area.
    answer = 0;
    host.grid.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(-30000, 20));
    MONITORINFO monitor{};
    // GetMonitorInfoW needs the size filled in before the call.
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromPoint(POINT{-30000, 20}, MONITOR_DEFAULTTONEAREST), &monitor);
    EXPECT_EQ(at.x, monitor.rcWork.left);
    EXPECT_EQ(at.y, 20);
    // Stops the test before items[1] is read from a list that is too short.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].second, 0u);  // a row is selected now
}

// The new width is the pointer's x minus the column's left edge, with a minimum of 20. Moving only
// shifts the tracking line; the width is stored on release.
TEST(GridInput, HeaderDragHasAMinimumWidth)
{
    GridHost host;
    host.AddColumns({50, 60});
    host.AddRows(2);
    const int edge = 32 + 50;
    host.grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edge, 3));
    EXPECT_EQ(host.grid.resizeColumn, 0);
    host.grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 3));
    // At x = 40 the column would be 40 - 32 = 8 wide, so the line stops at 32 + 20.
    EXPECT_EQ(host.grid.grid.trackX, 32 + 20);
    host.grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(40, 3));
    EXPECT_EQ(host.grid.grid.columns[0]->width, 20);
    EXPECT_EQ(host.grid.resizeColumn, -1);

    // Column 1 now runs from 52 to 112. The press is one pixel off its edge, yet the width comes
    // out as 147 - 52 = 95, because the release position alone counts, even without a move in
    // between.
    host.grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(32 + 20 + 60 + 1, 3));
    host.grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(32 + 20 + 95, 3));
    EXPECT_EQ(host.grid.grid.columns[1]->width, 95);

    // A drag that loses the mouse changes nothing.
    host.grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(32 + 20, 3));
    ASSERT_EQ(host.grid.resizeColumn, 0);
    // Losing the capture ends the drag, so the release that follows finds no column to resize.
    host.grid.SendMessage(WM_CAPTURECHANGED, 0, 0);
    host.grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(32 + 90, 3));
    EXPECT_EQ(host.grid.grid.columns[0]->width, 20);
    EXPECT_EQ(host.grid.resizeColumn, -1);

    // Presses away from an edge, or below the header, start nothing.
    host.grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 3));
    // The x is exactly on an edge, but the y is just below the header.
    host.grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(32 + 20, host.Pitch() + 1));
    EXPECT_EQ(host.grid.resizeColumn, -1);
}

}  // namespace
