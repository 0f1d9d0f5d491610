// Views::CQuotationGridView: the custom-drawn, virtually scrolled table of
// the quotes board. The rows and their scrolling live in QuotationGridRows;
// this window feeds it the size and the mouse, paints the header and the
// rows on screen through a memory device context, and shows the row context
// menu (menu 235). Keys come only from the owning page's OnKeyDown, which
// the main window's loop calls for every key press: the dialog manager
// keeps the arrows from the window itself, and the grid does not ask for
// them (no DLGC_WANTARROWS), or each arrow would act twice.
#pragma once

#include <windows.h>

#include <vector>

#include "ui/CDoubleBufferredDrawing.h"
#include "views/QuotationGridOwner.h"
#include "views/QuotationGridRows.h"
#include "windowlayer/WindowLayer.h"

namespace Views {

class CQuotationGridView : public ATL::CWindowImpl<CQuotationGridView>,
                           public Utils::CDoubleBufferredDrawing<CQuotationGridView> {
public:
    DECLARE_WND_CLASS_EX(L"Ostrane.QuotationGrid", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, COLOR_WINDOW)

    static constexpr COLORREF kBackground = 0x191615;
    static constexpr COLORREF kHighlight = 0x302723;
    static constexpr COLORREF kHeaderText = 0x888887;
    static constexpr COLORREF kHeaderLine = 0x302E2D;

    CQuotationGridView();
    ~CQuotationGridView() override;

    QuotationGridRows rows;
    int fontHeight = 22;

    void SetOwner(QuotationGridOwner* owner) { owner_ = owner; }
    void SetSource(GridRowSource* source) { rows.SetSource(source); }

    void ResetGrid() { rows.Reset(); }
    // Opens the selected row when it is on screen and holds data.
    void OpenSelectedRow();
    void OnKeyDown(UINT vk, UINT repeat, UINT flags);
    void OnRowsChanged(const std::vector<int>& indices) { rows.OnRowsChanged(indices); }

    // The paint routine of the double buffer, in client coordinates.
    void DoPaint(HDC dc, const RECT& paintRect);

    BEGIN_MSG_MAP(CQuotationGridView)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLeftButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnLeftButtonUp)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnLeftButtonDoubleClick)
        MESSAGE_HANDLER(WM_RBUTTONDOWN, OnRightButtonDown)
        MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
        CHAIN_MSG_MAP(Utils::CDoubleBufferredDrawing<CQuotationGridView>)
    END_MSG_MAP()

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCommand(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLeftButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLeftButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLeftButtonDoubleClick(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnRightButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseWheel(UINT, WPARAM, LPARAM, BOOL&);

    void InvalidateArea(const GridRect* rect);
    void TellSelection();
    void ShowContextMenu(POINT client);
    void PaintHeader(HDC dc, HBRUSH brush);
    void PaintRow(HDC dc, const QuotationGridRow& row, HBRUSH brush, HBRUSH highlight);
    HFONT Font();

    QuotationGridOwner* owner_ = nullptr;
    HMENU contextMenu_ = nullptr;
    HFONT font_ = nullptr;
    int fontMadeFor_ = 0;
};

}  // namespace Views
