// Views::CCommidityOrderTableView: the tick list of the detail pane, a
// custom-drawn window over TickListPage: cells of time, price with its arrow
// and volume, columns of cells top to bottom, a dotted line over the cell
// that opens a new minute, grid lines between the columns.
#pragma once

#include <windows.h>

#include "core/MarketDataModel.h"
#include "ui/CColorTable.h"
#include "ui/CDoubleBufferredDrawing.h"
#include "ui/DrawTools.h"
#include "views/detail/TickListPage.h"
#include "windowlayer/WindowLayer.h"

namespace Views {

class CCommidityOrderTableView : public ATL::CWindowImpl<CCommidityOrderTableView>,
                                 public Utils::CDoubleBufferredDrawing<CCommidityOrderTableView>,
                                 public Utils::CColorTable,
                                 public Utils::DrawTools {
public:
    DECLARE_WND_CLASS_EX(L"Ostrane.TickList", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW)

    ~CCommidityOrderTableView() override;

    // Nothing is drawn or refreshed without it.
    Core::MarketDataModel* model = nullptr;
    TickListPage page;
    int width = 0;
    int height = 0;

    // The model's ticks again, on the newest page.
    void Refresh();
    // The model's ticks changed: the page is kept.
    void OnTicksChanged();
    void ScrollTo(int firstCell);
    void DoPaint(HDC dc, const RECT& paintRect);

    BEGIN_MSG_MAP(CCommidityOrderTableView)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLeftButtonDown)
        CHAIN_MSG_MAP(Utils::CDoubleBufferredDrawing<CCommidityOrderTableView>)
    END_MSG_MAP()

private:
    LRESULT OnSize(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnLeftButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    void DrawTickCell(HDC dc, const TickCell& cell);
    void Repaint();

    HFONT font_ = nullptr;
};

}  // namespace Views
