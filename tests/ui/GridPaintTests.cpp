// What the grid paints, read back through WM_PRINTCLIENT.
#include <gtest/gtest.h>

#include "GridTestHost.h"
#include "PixelProbe.h"
#include "VariantTextProbe.h"
#include "foundation/TextCut.h"
#include "tests/windowlayer/PixelsPaintedBy.h"

namespace {

// Expected colours are read from the system when the test runs, so they follow the user's colour
// scheme.
COLORREF Sys(int index) { return ::GetSysColor(index); }

// A point of a cell's background, clear of its centred text.
POINT CellBackground(const GridHost& host, int row, int column)
{
    // The outer rectangle is used, which already leaves out the grid lines to the right and below.
    const RECT cell = host.grid.grid.GetCellRect(row, column, false);
    return POINT{cell.left + 2, cell.top + 1};
}

// The listener gives column A a red background in every row. Row 0 shows it, the selected row 1
// shows the highlight instead, and column 1 of row 2 has no colour of its own and stays in the
// window colour.
TEST(GridPaint, SelectedRowInHighlightIgnoringTheListenersColours)
{
    GridHost host;
    host.AddColumns({80, 80});
    host.AddRows(3);
    for (int row = 0; row < 3; ++row) {
        host.listener.backColours[{row, L"A"}] = RGB(255, 0, 0);
    }
    host.grid.grid.SelectRow(1);
    // The probe paints the window once, when it is constructed, so it has to come after every
    // change it should show.
    PixelProbe rows(host.Rows(), WM_PRINTCLIENT);
    const POINT p0 = CellBackground(host, 0, 0);
    const POINT p1 = CellBackground(host, 1, 0);
    const POINT p1b = CellBackground(host, 1, 1);
    const POINT p2b = CellBackground(host, 2, 1);
    EXPECT_EQ(rows.At(p0.x, p0.y), RGB(255, 0, 0));
    EXPECT_EQ(rows.At(p1.x, p1.y), Sys(COLOR_HIGHLIGHT));
    EXPECT_EQ(rows.At(p1b.x, p1b.y), Sys(COLOR_HIGHLIGHT));
    EXPECT_EQ(rows.At(p2b.x, p2b.y), Sys(COLOR_WINDOW));
    // The highlight ends with the last column.
    EXPECT_EQ(rows.At(32 + 160 + 5, host.Pitch() + 3), Sys(COLOR_WINDOW));
    // Row numbers: raised for other rows, sunken for the selected one.
    EXPECT_EQ(rows.At(0, 0), Sys(COLOR_BTNHIGHLIGHT));
    // A sunken cell has its edge colours swapped: shadow at the top left and highlight on the
    // right, where x = 31 is the last pixel of the number cell.
    EXPECT_EQ(rows.At(0, host.Pitch()), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(rows.At(31, host.Pitch() + 3), Sys(COLOR_BTNHIGHLIGHT));
}

TEST(GridPaint, GridLinesByFlags)
{
    const COLORREF line = Sys(COLOR_BTNSHADOW);
    const COLORREF window = Sys(COLOR_WINDOW);
    struct Case {
        int flags;
        std::vector<int> lineXs;     // vertical lines, sampled half-way down row 0
        std::vector<int> clearXs;
        int horizontalY;             // a line at this y (row pitch - 1 or rows * pitch - 1)
        int clearY;
    };
    // Columns 50 and 60; three rows; pitch p: y values are filled in below.
    const Case cases[] = {
        {1 | 8 | 16, {81, 141}, {80, 82, 140}, 0, 1},
        {8 | 16, {49, 109}, {50, 108}, 0, 1},
        {1, {141}, {81}, 2, 0},
        {0, {109}, {49}, 2, 0},
    };
    for (const Case& c : cases) {
        GridHost host(400, 300, c.flags);
        host.AddColumns({50, 60});
        host.grid.grid.columns[0]->title = L"";
        host.AddRows(3);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column) {
                // Empty texts keep letters out of the sampled points, so the colours found there
                // are only lines or background.
                host.grid.SetCellValue(row, column, ATL::CComVariant(L""));
            }
        }
        const int pitch = host.Pitch();
        PixelProbe rows(host.Rows(), WM_PRINTCLIENT);
        for (int x : c.lineXs) {
            EXPECT_EQ(rows.At(x, pitch / 2), line) << "flags " << c.flags << " x " << x;
        }
        for (int x : c.clearXs) {
            EXPECT_EQ(rows.At(x, pitch / 2), window) << "flags " << c.flags << " x " << x;
        }
        // Horizontal: under every row with flag 16, else only under the last.
        const int sampleX = (c.flags & 1) ? 60 : 20;
        if (c.flags & 16) {
            EXPECT_EQ(rows.At(sampleX, pitch - 1), line) << c.flags;
            EXPECT_EQ(rows.At(sampleX, 2 * pitch - 1), line) << c.flags;
        } else {
            EXPECT_EQ(rows.At(sampleX, pitch - 1), window) << c.flags;
            EXPECT_EQ(rows.At(sampleX, 3 * pitch - 1), line) << c.flags;
        }
        // Below the last row nothing is drawn, not even the vertical lines between columns.
        EXPECT_EQ(rows.At(sampleX, 3 * pitch + 2), window) << c.flags;
    }
}

TEST(GridPaint, EmptyGridShowsWindowColourAndTheNumberCellInTheHeader)
{
    GridHost host;
    host.AddColumns({50, 60});
    PixelProbe rows(host.Rows(), WM_PRINTCLIENT);
    // Without rows the content height is 1 and not 0, which is why a single pixel of each vertical
    // line remains.
    EXPECT_EQ(rows.At(81, 0), Sys(COLOR_BTNSHADOW));  // vertical lines one pixel high
    EXPECT_EQ(rows.At(81, 1), Sys(COLOR_WINDOW));
    EXPECT_EQ(rows.At(60, host.Pitch() - 1), Sys(COLOR_WINDOW));
    EXPECT_EQ(rows.At(10, 5), Sys(COLOR_WINDOW));
    // The header is painted by the control's own window and the rows by a child, so each needs its
    // own probe.
    PixelProbe header(host.grid.m_hWnd, WM_PRINTCLIENT);
    EXPECT_EQ(header.At(0, 0), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(header.At(10, host.Pitch() / 2), Sys(COLOR_BTNFACE));
    EXPECT_EQ(header.At(31, host.Pitch() / 2), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(header.At(300, host.Pitch() / 2), RGB(255, 255, 255));  // past the columns
}

TEST(GridPaint, HeaderFollowsAHorizontalScroll)
{
    GridHost host(300, 200);
    host.AddColumns({100, 100, 100, 100});
    host.AddRows(2);
    ::SendMessageW(host.Rows(), WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);  // one line: 100 pixels
    const int sx = host.grid.grid.GetScrollOffset().x;
    // The content is 432 wide in a window of 300, which leaves room for a full step of 100. The
    // positions below rely on that step having been made.
    ASSERT_EQ(sx, 100);
    PixelProbe header(host.grid.m_hWnd, WM_PRINTCLIENT);
    PixelProbe rows(host.Rows(), WM_PRINTCLIENT);
    // Column 2 starts at 232 in the content and so at 132 on the screen. Header and rows must both
    // have the boundary there, or titles and cells would drift apart.
    const int column2Left = 32 + 200 - sx;
    EXPECT_EQ(header.At(column2Left, 3), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(header.At(column2Left - 1, 3), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(rows.At(column2Left - 1, 3), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(rows.At(column2Left + 1, 1), Sys(COLOR_WINDOW));
}

// A cell without a value stays blank: row 2 gets no check box and row 1 no button. A value of
// false is different and draws an empty box.
TEST(GridPaint, CheckAndButtonCells)
{
    GridHost host;
    host.grid.grid.flags |= CGridCtrl::kReadOnly;
    host.grid.AddColumn(L"选择", 50, CGridCtrl::kCellCheck, 1, VT_BSTR, L"");
    host.grid.AddColumn(L"操作", 80, CGridCtrl::kCellButton, 1, VT_BSTR, L"");
    for (int row = 0; row < 3; ++row) {
        host.grid.AddRow();
    }
    host.grid.SetCellValue(0, 0, ATL::CComVariant(true));
    host.grid.SetCellValue(1, 0, ATL::CComVariant(false));
    host.grid.SetCellValue(0, 1, ATL::CComVariant(L"撤单"));
    PixelProbe rows(host.Rows(), WM_PRINTCLIENT);
    auto darkPixels = [&](const RECT& rect) {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                const COLORREF c = rows.At(x, y);
                // The sum is compared with 200 before it is added, so a nearly black pixel adds 1
                // and a lighter one 0.
                count += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
            }
        }
        return count;
    };
    // Inner rectangles leave out the grid lines, so a blank cell counts exactly 0.
    const RECT ticked = host.grid.grid.GetCellRect(0, 0, true);
    const RECT clear = host.grid.grid.GetCellRect(1, 0, true);
    const RECT empty = host.grid.grid.GetCellRect(2, 0, true);
    // The two boxes are compared with each other, since the frame of the empty one may have dark
    // pixels too.
    EXPECT_GT(darkPixels(ticked), darkPixels(clear));
    EXPECT_EQ(darkPixels(empty), 0);
    auto drawnPixels = [&](const RECT& rect) {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                count += rows.At(x, y) != Sys(COLOR_WINDOW);
            }
        }
        return count;
    };
    EXPECT_GT(drawnPixels(clear), 20);  // a box is drawn
    EXPECT_EQ(drawnPixels(empty), 0);
    const RECT button = host.grid.grid.GetCellRect(0, 1, true);
    // Three pixels in from the corner is past the button's border and still clear of the centred
    // caption.
    EXPECT_EQ(rows.At(button.left + 3, button.top + 3), Sys(COLOR_BTNFACE));
    EXPECT_GT(darkPixels(button), 0);  // the caption
    const RECT noButton = host.grid.grid.GetCellRect(1, 1, true);
    EXPECT_EQ(rows.At(noButton.left + 3, noButton.top + 3), Sys(COLOR_WINDOW));
}

// The listener is asked for each cell: row 1 is listed as disabled and row 0 is not, with the same
// caption in both. Any difference in the count therefore comes from the greying.
TEST(GridPaint, AButtonItsListenerDisablesIsGreyed)
{
    GridHost host;
    host.grid.grid.flags |= CGridCtrl::kReadOnly;
    host.grid.AddColumn(L"操作", 80, CGridCtrl::kCellButton, 1, VT_BSTR, L"");
    for (int row = 0; row < 2; ++row) {
        host.grid.AddRow();
        host.grid.SetCellValue(row, 0, ATL::CComVariant(L"提货"));
    }
    host.listener.disabledCells.push_back({1, L"操作"});
    PixelProbe rows(host.Rows(), WM_PRINTCLIENT);
    auto darkPixels = [&](int row) {
        // Each row is counted separately, so the black caption of row 0 cannot add to the count
        // for row 1.
        const RECT rect = host.grid.grid.GetCellRect(row, 0, true);
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                const COLORREF c = rows.At(x, y);
                count += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
            }
        }
        return count;
    };
    EXPECT_GT(darkPixels(0), 0) << "an enabled caption is black";
    EXPECT_EQ(darkPixels(1), 0) << "a disabled caption is grey";
    const RECT disabled = host.grid.grid.GetCellRect(1, 0, true);
    EXPECT_EQ(rows.At(disabled.left + 3, disabled.top + 3), Sys(COLOR_BTNFACE)) << "still a button";
}

// The pixels of the window's client area that WM_PRINTCLIENT changes.
int PaintedPixels(HWND window)
{
    return Testing::PixelsPaintedBy(window, WM_PRINTCLIENT);
}

TEST(GridPaint, NothingPaintedWhileRedrawIsOff)
{
    GridHost host;
    host.AddColumns({50});
    // Switched off before the rows are added, so that all 30 arrive without a layout or a paint.
    host.grid.SendMessage(WM_SETREDRAW, FALSE);
    host.AddRows(30);
    // The height is still that of an empty grid, although the rows are already there.
    EXPECT_EQ(host.grid.grid.GetScrollSize().cy, 1);  // no layout while off
    EXPECT_EQ(PaintedPixels(host.Rows()), 0) << "rows";
    EXPECT_EQ(PaintedPixels(host.grid.m_hWnd), 0) << "header";
    host.grid.SendMessage(WM_SETREDRAW, TRUE);
    // Switching redraw on makes up for the missed layout by itself; no further call is needed.
    EXPECT_EQ(host.grid.grid.GetScrollSize().cy, 30 * host.Pitch());
    EXPECT_GT(PaintedPixels(host.Rows()), 0) << "rows";
    EXPECT_GT(PaintedPixels(host.grid.m_hWnd), 0) << "header";
}

// Every cell type that shows text draws a value past the bound of shown
// texts cut, while the row keeps the value whole for whoever reads it back.
TEST(GridPaint, CellsShowALongValueCutAndKeepItWhole)
{
    const std::wstring name(32000, L'画');
    // The cut text is the first characters up to one below the limit, followed by the mark.
    const std::wstring cut = name.substr(0, pando::Utility::kShownTextLimit - 1) + pando::Utility::kCutMark;
    // Check cells are left out, as they draw a box and no text.
    const int textTypes[] = {CGridCtrl::kCellNone, CGridCtrl::kCellText, CGridCtrl::kCellDropdownlist,
                             CGridCtrl::kCellDropdown, CGridCtrl::kCellButton};
    for (int type : textTypes) {
        GridHost host;
        host.AddColumns({100}, type);
        const int row = host.grid.AddRow();
        host.grid.SetCellValue(row, 0, ATL::CComVariant(name.c_str()));
        // The column keeps ownership of the cell; this pointer is only borrowed while the host
        // exists.
        const CGridCtrl::CCell* cell = host.grid.grid.columns[0]->cell.get();
        ASSERT_NE(cell, nullptr) << type;
        const std::wstring shown = cell->ShownText(host.grid.GetCellValue(row, 0));
        // EXPECT_TRUE with a comparison keeps a failure from printing 32000 characters; the
        // message gives the length instead.
        EXPECT_TRUE(shown == cut) << "type " << type << ": " << shown.size() << " characters shown";
        // A text below the limit must come through unchanged, without the mark.
        EXPECT_EQ(cell->ShownText(ATL::CComVariant(L"山水册页")), L"山水册页") << type;
        EXPECT_TRUE(host.Text(row, 0) == name) << "type " << type << ": the value was changed";
    }
}

// A paint hands the value functions no more of a long value than a cell can
// show, whichever way the cell draws it (CCell::Draw, the button's
// DrawButton enabled and greyed) and whatever it does with it: copy it as
// text, compare it with the column's choices or read it as an amount.
TEST(GridPaint, APaintConvertsNoMoreOfALongValueThanACellShows)
{
    // One character more than the limit is allowed, which is enough to tell that a value goes on
    // past it.
    const std::size_t most = pando::Utility::kShownTextLimit + 1;
    const std::wstring name(32000, L'画');
    // As long as the name, 2 + 31998 = 32000 characters, but readable as a number.
    const std::wstring amount = L"0." + std::wstring(31998, L'1');
    struct Case {
        const char* name;
        int type;
        // Points at one of the strings above, which outlive the cases.
        const std::wstring* value;
        bool choices;
        VARTYPE typeAfterwards;  // the column's type once the value is stored
        bool greyed;
    };
    const Case cases[] = {
        {"plain text", CGridCtrl::kCellNone, &name, false, VT_BSTR, false},
        {"edit box", CGridCtrl::kCellText, &name, false, VT_BSTR, false},
        {"choices", CGridCtrl::kCellDropdownlist, &name, true, VT_BSTR, false},
        {"amount", CGridCtrl::kCellNone, &amount, false, VT_R8, false},
        {"button", CGridCtrl::kCellButton, &name, false, VT_BSTR, false},
        {"greyed button", CGridCtrl::kCellButton, &name, false, VT_BSTR, true},
    };
    for (const Case& c : cases) {
        GridHost host;
        host.AddColumns({100}, c.type);
        if (c.choices) {
            // The only choice does not match the long value, so painting has to compare the two
            // and then fall back to the value's own text.
            host.grid.grid.columns[0]->AddChoice(ATL::CComVariant(L"1"), ATL::CComVariant(L"一"));
        }
        const int row = host.grid.AddRow();
        host.grid.SetCellValue(row, 0, ATL::CComVariant(c.value->c_str()));
        // Set after the value is stored. Storing an amount in a column that is already numeric
        // could turn the long text into a number, and the paint would then have nothing long to
        // convert.
        host.grid.grid.columns[0]->valueType = c.typeAfterwards;
        if (c.greyed) {
            host.listener.disabledCells.emplace_back(row, L"A");
        }
        // Created once the value is in place, so the conversions made while storing it are not
        // counted.
        VariantTextProbe probe;
        // If a function were not swapped, its calls would go unseen and the length check would
        // prove nothing about them.
        ASSERT_TRUE(probe.AllSwapped());
        const PixelProbe painted(host.Rows(), WM_PRINTCLIENT);
        // Shows that the paint did go through the probed functions; with no calls the longest text
        // would pass the limit for the wrong reason.
        EXPECT_GT(probe.Calls(), 0) << c.name;
        EXPECT_LE(probe.Longest(), most) << c.name;
        // Back to text before reading, so the amount is returned as the characters stored and not
        // as a rounded number.
        host.grid.grid.columns[0]->valueType = VT_BSTR;
        EXPECT_TRUE(host.Text(row, 0) == *c.value) << c.name << ": the value was changed";
    }
}

}  // namespace
