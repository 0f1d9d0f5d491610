// A grid control on a hidden host window, with a listener that records its
// calls, for the grid tests.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/CGridCtrl.h"
#include "ui/CGridCtrlCells.h"
#include "windowlayer/CWindowImpl.h"

// Puts a live grid on a pop-up that stays hidden, so tests can drive it with messages and see what
// it tells its listener. GridHost owns the window, the grid and the listener and connects them in
// its constructor; a test then adds columns, adds rows, and sends keys or clicks straight to the
// window that holds the rows. SendMessage returns after the grid has handled the input, so the
// recorded calls and cell texts can be checked at once. The listener's public flags and maps are
// its answers, and a test may change them between two actions.
class RecordingListener : public CGridCtrl::CListener {
public:
    // In order of arrival, as "OnRowChanged(3)", "OnClick(2,1)" or, with no row, "OnEditEnding".
    // Finished cell edits go to edited instead.
    std::vector<std::string> calls;
    // The three flags are vetoes when false. The question is recorded either way.
    bool allowRowChange = true;
    bool allowDelete = true;
    bool allowEditEnd = true;
    // Keyed by row and column name; a cell without an entry gets the grid's default colour.
    std::map<std::pair<int, std::wstring>, COLORREF> backColours;
    std::map<std::pair<int, std::wstring>, COLORREF> textColours;
    std::vector<std::pair<int, std::wstring>> disabledCells;
    std::vector<std::pair<std::wstring, ATL::CComVariant>> edited;

    // The comma operator records the call first and then yields the flag as the answer.
    bool OnRowChanging(CGridCtrl*, int, int row) override { return Record("OnRowChanging", row), allowRowChange; }
    void OnRowChanged(CGridCtrl*, int, int row) override { Record("OnRowChanged", row); }
    void OnEditBegun(CGridCtrl*, int, int row) override { Record("OnEditBegun", row); }
    bool OnRowDeleting(CGridCtrl*, int, int row) override { return Record("OnRowDeleting", row), allowDelete; }
    void OnRowAdded(CGridCtrl*, int, int row) override { Record("OnRowAdded", row); }
    void OnCellEdited(CGridCtrl*, int, const wchar_t* column, VARIANT value) override
    {
        ATL::CComVariant owned;
        // Takes over the variant's contents without copying them, and owned frees them on return.
        // The list keeps its own copy.
        owned.Attach(&value);
        edited.emplace_back(column, owned);
    }
    void OnEditBeginning(CGridCtrl*, int, int row) override { Record("OnEditBeginning", row); }
    COLORREF GetCellBkColor(CGridCtrl*, int, int row, const wchar_t* column) override
    {
        auto found = backColours.find({row, column});
        return found == backColours.end() ? CGridCtrl::kDefaultColor : found->second;
    }
    COLORREF GetCellTextColor(CGridCtrl*, int, int row, const wchar_t* column) override
    {
        auto found = textColours.find({row, column});
        return found == textColours.end() ? CGridCtrl::kDefaultColor : found->second;
    }
    bool IsCellEnabled(CGridCtrl*, int, int row, const wchar_t* column) override
    {
        for (const auto& cell : disabledCells) {
            if (cell.first == row && cell.second == column)
                return false;
        }
        return true;
    }
    bool OnEditEnding(CGridCtrl*, int) override
    {
        calls.push_back("OnEditEnding");
        return allowEditEnd;
    }
    void OnDblClick(CGridCtrl*, int, int row) override { Record("OnDblClick", row); }
    void OnClick(CGridCtrl*, int, int row, int column) override
    {
        calls.push_back("OnClick(" + std::to_string(row) + "," + std::to_string(column) + ")");
    }

private:
    void Record(const char* name, int row) { calls.push_back(std::string(name) + "(" + std::to_string(row) + ")"); }
};

class GridTestWindow : public ATL::CWindowImpl<GridTestWindow> {
public:
    DECLARE_WND_CLASS_EX(L"Ostrane.Test.GridHost", 0, COLOR_WINDOW)
    BEGIN_MSG_MAP(GridTestWindow)
    END_MSG_MAP()
};

// A grid of the given client size on a hidden pop-up; columns "A", "B"...
class GridHost {
public:
    // The flags are set before the grid window is created. The listener is attached last, so
    // nothing from the creation appears in calls.
    explicit GridHost(int width = 400, int height = 300, int flags = CGridCtrl::kDefaultFlags)
    {
        window.Create(nullptr, RECT{0, 0, width + 20, height + 20}, L"grid host", WS_POPUP);
        grid.grid.flags = flags;
        grid.Create(window.m_hWnd, RECT{0, 0, width, height}, nullptr,
                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0);
        grid.grid.listener = &listener;
    }
    // Both windows go before the members are destroyed, so the listener, which is destroyed first,
    // still exists for a call made while the grid closes.
    ~GridHost()
    {
        grid.DestroyWindow();
        window.DestroyWindow();
    }
    // The grid keeps a pointer to this object's listener, which a copied host would go on sharing.
    GridHost(const GridHost&) = delete;
    GridHost& operator=(const GridHost&) = delete;

    // Titles continue from the columns already there: two widths and then one more give "A", "B"
    // and "C".
    void AddColumns(const std::vector<int>& widths, int type = CGridCtrl::kCellNone, VARTYPE valueType = VT_BSTR)
    {
        for (int width : widths) {
            const std::wstring title(1, static_cast<wchar_t>(L'A' + grid.grid.GetColumnCount()));
            grid.AddColumn(title.c_str(), width, type, 1, valueType, L"");
        }
    }
    // Needs the columns first. Each text is row * 10 + column, so row 2, column 1 holds "21";
    // texts are unique up to ten columns.
    void AddRows(int count)
    {
        for (int i = 0; i < count; ++i) {
            const int row = grid.AddRow();
            for (int c = 0; c < grid.grid.GetColumnCount(); ++c) {
                grid.SetCellValue(row, c, ATL::CComVariant(std::to_wstring(row * 10 + c).c_str()));
            }
        }
    }
    int Pitch() const { return grid.grid.GetPitch(); }
    HWND Rows() const { return grid.grid.m_hWnd; }
    void Key(UINT key) { ::SendMessageW(Rows(), WM_KEYDOWN, key, 0); }
    void Press(int x, int y, UINT message = WM_LBUTTONDOWN)
    {
        ::SendMessageW(Rows(), message, MK_LBUTTON, MAKELPARAM(x, y));
    }
    // A value that isn't text comes back as its type number in brackets, so a VT_R8 gives "<5>"
    // and an empty cell "<0>".
    std::wstring Text(int row, int column) const
    {
        ATL::CComVariant value = grid.GetCellValue(row, column);
        return value.vt == VT_BSTR ? std::wstring(value.bstrVal) : L"<" + std::to_wstring(value.vt) + L">";
    }
    HWND Editor(int column) const { return grid.grid.columns[column]->cell->editor; }

    GridTestWindow window;
    CGridCtrl grid;
    RecordingListener listener;
};
