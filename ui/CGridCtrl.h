// CGridCtrl: the table of the trade panels. A header row of column titles
// (the outer window, class "ZVKWTLGRID") over a scrolling area of rows (the
// inner window CGridCtrl::CGrid), with an optional row-number column, grid
// lines, a highlighted selected row, colours asked of the owner per cell,
// typed columns of VARIANT values and in-place editors over the selected row.
//
// The owner holds the control by value, creates it as a child (control id
// 0), sets grid.listener and adds columns and rows:
//
//   table.Create(m_hWnd, rect, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
//   table.grid.listener = this;
//   table.AddColumn(L"订单号", 100, CGridCtrl::kCellNone, 1, VT_BSTR, L"");
//   int row = table.AddRow();
//   table.SetCellValue(row, 0, ATL::CComVariant(L"A1"));
//
// Rows and columns addressed outside the table change nothing and read as
// empty values (the mistake is logged); nothing the grid does throws.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "ui/GridGeometry.h"
#include "windowlayer/CComVariant.h"
#include "windowlayer/CMessageFilter.h"
#include "windowlayer/CStringW.h"
#include "windowlayer/CWindowImpl.h"

class CGridCtrl : public ATL::CWindowImpl<CGridCtrl>, public WTL::CMessageFilter {
public:
    class CListener;
    class CColumn;
    class CRow;
    class CCell;
    class CCellNone;
    class CCellText;
    class CCellDropdownlist;
    class CCellDropdown;
    class CCellDate;
    class CCellCheck;
    class CCellButton;
    class CEditText;
    class CEditDropdownlist;
    class CEditDropdown;
    class CEditDate;
    class CEditCheck;
    class CEditButton;

    enum Flags {
        kRowNumbers = 1,      // a 32-pixel row-number column
        kRowCommands = 2,     // context menu, Insert and Delete
        kReadOnly = 4,        // no in-place editing
        kVerticalLines = 8,   // a line after every column
        kHorizontalLines = 16 // a line under every row
    };
    static constexpr int kDefaultFlags = kRowNumbers | kVerticalLines | kHorizontalLines;

    enum CellType {
        kCellNone = 0,
        kCellText = 1,
        kCellDropdownlist = 2,
        kCellDropdown = 3,
        kCellDate = 4,
        kCellTime = 5,
        kCellCheck = 6,
        kCellButton = 7
    };

    enum Commands { ID_GRID_ADDROW = 40705, ID_GRID_EDITROW = 40706, ID_GRID_DELETEROW = 40707 };

    static constexpr COLORREF kDefaultColor = 0xFFFFFFFF;  // a listener's "no colour of mine"

    // The rows: scrolling, painting, selection, keys, clicks and editing.
    class CGrid : public ATL::CWindowImpl<CGrid> {
    public:
        DECLARE_WND_CLASS_EX(L"ZVKWTLGRIDROWS", CS_DBLCLKS, -1)

        explicit CGrid(CGridCtrl* owner);
        ~CGrid() override;

        BEGIN_MSG_MAP(CGrid)
            MESSAGE_HANDLER(WM_CREATE, OnCreate)
            MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
            MESSAGE_HANDLER(WM_PAINT, OnPaint)
            MESSAGE_HANDLER(WM_PRINTCLIENT, OnPrintClient)
            MESSAGE_HANDLER(WM_SIZE, OnSize)
            MESSAGE_HANDLER(WM_VSCROLL, OnScroll)
            MESSAGE_HANDLER(WM_HSCROLL, OnScroll)
            MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
            MESSAGE_HANDLER(WM_MOUSEHWHEEL, OnMouseWheel)
            MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
            MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
            MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
            MESSAGE_HANDLER(WM_RBUTTONDOWN, OnButtonDown)
            MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnDoubleClick)
            REFLECT_NOTIFICATIONS()
        END_MSG_MAP()

        // Model.
        int GetRowCount() const { return static_cast<int>(rows.size()); }
        int GetColumnCount() const { return static_cast<int>(columns.size()); }
        bool IsRow(int row) const { return row >= 0 && row < GetRowCount(); }
        bool IsColumn(int column) const { return column >= 0 && column < GetColumnCount(); }
        int GetPitch() const { return rowHeight + GridGeometry::kRowGap; }
        void DeleteAllRows();
        void DeleteAllColumns();

        // Layout.
        int GetContentWidth(bool exact) const;
        RECT GetCellRect(int row, int column, bool inner, const POINT* origin = nullptr) const;
        int HitTestColumn(int x) const;
        GridGeometry::Columns ColumnGeometry() const;

        // Scrolling.
        POINT GetScrollOffset() const { return offset_; }
        SIZE GetScrollSize() const { return content_; }
        SIZE GetPageSize() const { return page_; }
        SIZE GetLineSize() const { return line_; }
        void ApplyLayout(const GridGeometry::ScrollLayout& layout);
        void ScrollTo(POINT offset);
        void ResetScrollOffset() { offset_ = POINT{0, 0}; }

        // Painting.
        void Paint(HDC dc, const RECT& update);
        void RedrawCell(int row, int column);

        // Selection and editing.
        bool SelectRow(int row);
        void BeginEdit(int row, int column);
        bool EndEdit(bool cancel);
        bool CommitEdit();
        void MoveEditors(UINT flags);
        BOOL PreTranslateTab(MSG* msg);

        CGridCtrl* owner;
        int selectedRow = -1;
        bool editing = false;
        int rowHeight = 0;
        int trackX = 0;
        std::vector<std::unique_ptr<CColumn>> columns;
        std::vector<std::unique_ptr<CRow>> rows;
        HFONT font = nullptr;
        HFONT boldFont = nullptr;
        CListener* listener = nullptr;
        int flags = kDefaultFlags;

    private:
        LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
        LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
        LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
        LRESULT OnPrintClient(UINT, WPARAM wParam, LPARAM, BOOL&);
        LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
        LRESULT OnScroll(UINT message, WPARAM wParam, LPARAM, BOOL&);
        LRESULT OnMouseWheel(UINT message, WPARAM wParam, LPARAM, BOOL&);
        LRESULT OnGetDlgCode(UINT, WPARAM, LPARAM lParam, BOOL&);
        LRESULT OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL&);
        LRESULT OnButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&);
        LRESULT OnDoubleClick(UINT, WPARAM, LPARAM lParam, BOOL&);

        void PaintRow(HDC dc, int row, const RECT& area, const GridGeometry::Columns& geometry);
        void PaintLines(HDC dc, const GridGeometry::Columns& geometry, int first, int last);
        void ScrollByPages(int pages);
        void InvalidateScrollBars();
        void ScrollWheel(bool horizontal, int steps);
        int RowAt(int y) const { return (y + offset_.y) / (GetPitch() > 0 ? GetPitch() : 1); }
        SIZE ClientSize() const;
        bool HasSelectedRow() const { return IsRow(selectedRow); }

        SIZE content_{1, 1};
        SIZE line_{1, 1};
        SIZE page_{1, 1};
        POINT offset_{0, 0};
        int wheelDelta_ = 0;
        int horizontalWheelDelta_ = 0;
    };

    CGridCtrl();
    ~CGridCtrl() override;

    DECLARE_WND_CLASS_EX(L"ZVKWTLGRID", CS_DBLCLKS, COLOR_BTNFACE)

    BEGIN_MSG_MAP(CGridCtrl)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_SETFOCUS, OnSetFocus)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_PRINTCLIENT, OnPrintClient)
        MESSAGE_HANDLER(WM_SETREDRAW, OnSetRedraw)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLeftButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnLeftButtonUp)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
        MESSAGE_HANDLER(WM_CONTEXTMENU, OnContextMenu)
        COMMAND_ID_HANDLER(ID_GRID_ADDROW, OnAddRow)
        COMMAND_ID_HANDLER(ID_GRID_EDITROW, OnEditRow)
        COMMAND_ID_HANDLER(ID_GRID_DELETEROW, OnDeleteRow)
    END_MSG_MAP()

    // Owner operations.
    // Appends a column; date types (4, 5) hold VT_DATE values whatever the
    // value type asked; an empty name takes the title. Returns its index.
    int AddColumn(const wchar_t* title, int width, int type, int alignment, VARTYPE valueType, const wchar_t* name);
    int AddRow();
    void SetCellValue(int row, int column, const VARIANT& value);
    ATL::CComVariant GetCellValue(int row, int column) const;
    void DeleteRow(int row);
    ATL::CComVariant GetRowItemValue(int row) const;
    void SetRowItemValue(int row, const VARIANT& value);
    void UpdateLayout();
    void EnsureVisible(int row);
    BOOL PreTranslateMessage(MSG* msg) override;

    // The control's window id, as the listener gets it.
    int GetControlId() const { return m_hWnd ? ::GetDlgCtrlID(m_hWnd) : 0; }
    // Where the row menu opens for a WM_CONTEXTMENU point (screen coordinates).
    POINT ContextMenuPoint(POINT messagePoint) const;

    // Drawing shared by the header, the rows and the cells.
    static void DrawEdge3D(HDC dc, int x, int y, int width, int height, COLORREF first, COLORREF second);
    static void DrawCellText(HDC dc, const RECT& rect, const wchar_t* text, int alignment);
    void PaintHeader(HDC dc, const RECT& update);

    CGrid grid;
    int resizeColumn = -1;
    int resizeLeft = 0;
    bool redraw = true;

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnSetFocus(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPrintClient(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnSetRedraw(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnSetCursor(UINT, WPARAM, LPARAM lParam, BOOL& handled);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnLeftButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnLeftButtonUp(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnContextMenu(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnAddRow(WORD, WORD, HWND, BOOL&);
    LRESULT OnEditRow(WORD, WORD, HWND, BOOL&);
    LRESULT OnDeleteRow(WORD, WORD, HWND, BOOL&);

    void CreateFonts();
    void DrawTrackLine(int x);
    int HeaderEdgeAt(int x) const;

    bool inLayout_ = false;
};

// What the owner is asked and told. Every callback gets the control and its
// window id first; rows are row indices.
class CGridCtrl::CListener {
public:
    virtual bool OnRowChanging(CGridCtrl* grid, int id, int row);
    virtual void OnRowChanged(CGridCtrl* grid, int id, int row);
    virtual void OnEditBegun(CGridCtrl* grid, int id, int row);
    virtual bool OnRowDeleting(CGridCtrl* grid, int id, int row);
    virtual void OnRowAdded(CGridCtrl* grid, int id, int row);
    // The value is the callee's: it clears it when done.
    virtual void OnCellEdited(CGridCtrl* grid, int id, const wchar_t* columnName, VARIANT value);
    virtual void OnEditBeginning(CGridCtrl* grid, int id, int row);
    virtual COLORREF GetCellBkColor(CGridCtrl* grid, int id, int row, const wchar_t* columnName);
    virtual COLORREF GetCellTextColor(CGridCtrl* grid, int id, int row, const wchar_t* columnName);
    // A disabled cell is drawn greyed (a button cell as an inactive button);
    // its clicks are still reported.
    virtual bool IsCellEnabled(CGridCtrl* grid, int id, int row, const wchar_t* columnName);
    virtual bool OnEditEnding(CGridCtrl* grid, int id);
    virtual void OnDblClick(CGridCtrl* grid, int id, int row);
    virtual void OnClick(CGridCtrl* grid, int id, int row, int column);

protected:
    ~CListener() = default;
};

class CGridCtrl::CColumn {
public:
    explicit CColumn(CGrid* owner);
    virtual ~CColumn();
    CColumn(const CColumn&) = delete;
    CColumn& operator=(const CColumn&) = delete;

    void CreateCell();
    // Appends a (value, text) pair: an item of the drop-down editors and the
    // text shown for that value.
    void AddChoice(const VARIANT& value, const VARIANT& text);
    // Reports a change in the open editor to the listener.
    void NotifyEdited();

    struct Choice {
        ATL::CComVariant value;
        ATL::CComVariant text;
    };

    CStringW name;
    CStringW title;
    int width = 0;
    int type = kCellNone;
    CGrid* owner;
    std::unique_ptr<CCell> cell;
    std::vector<Choice> choices;
    VARTYPE valueType = VT_BSTR;
    int alignment = 0;
    ATL::CComVariant editorValue;
};

class CGridCtrl::CRow {
public:
    CRow(CGrid* owner, int columnCount);
    virtual ~CRow() = default;
    CRow(const CRow&) = delete;
    CRow& operator=(const CRow&) = delete;

    // Stores a value converted to the column's type (empty and null as
    // null); a value that does not convert beeps and stores the column's
    // editor value. A column outside the grid is ignored. What a cell can
    // show of the value is kept beside it (GridValueText::ShownPart).
    void SetValue(int column, const VARIANT& value);
    // A copy converted to the column's type (null when that fails); empty for
    // a value the row does not hold.
    ATL::CComVariant GetValue(int column) const;
    // The same of what a cell can show of the value: the one a paint draws.
    ATL::CComVariant GetShownValue(int column) const;

    std::vector<ATL::CComVariant> values;
    std::vector<ATL::CComVariant> shownParts;  // by column, as values
    CGrid* owner;
    ATL::CComVariant itemData;
    bool modified = false;

private:
    void Store(int column, const VARIANT& value);
    ATL::CComVariant Converted(int column, const VARIANT& stored) const;
};
