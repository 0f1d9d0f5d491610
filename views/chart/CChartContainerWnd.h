// Views::CChartContainerWnd: the chart window's drawing area, one child
// window that stacks its views and paints them in one double-buffered pass,
// with the crosshair drawn by XOR straight on the window while it moves.
// The logic lives in ChartContainerState; this class adds the window, the
// painting of the views, the bar axis and the cursor labels. Keys arrive
// as WM_KEYDOWN forwarded by the chart window: the container does not ask
// the dialog manager for the arrows.
#pragma once

#include <windows.h>

#include "core/CommodityData.h"
#include "ui/CDoubleBufferredDrawing.h"
#include "views/chart/CKChartDataPanel.h"
#include "views/chart/ChartContainerState.h"
#include "views/chart/ChartSurface.h"
#include "windowlayer/CWindowImpl.h"
#include "windowlayer/MessageMap.h"

namespace Views {

class CChartContainerWnd : public ATL::CWindowImpl<CChartContainerWnd>,
                           public Utils::CDoubleBufferredDrawing<CChartContainerWnd>,
                           public ChartSurface,
                           public ChartContainerState {
public:
    DECLARE_WND_CLASS_EX(L"Ostrane.ChartContainer", CS_DBLCLKS, COLOR_WINDOW)

    CChartContainerWnd() : ChartContainerState(static_cast<ChartSurface&>(*this)) {}
    ~CChartContainerWnd() override;

    // ChartSurface
    void Invalidate(const RECT* rect) override;
    void XorCrosshair(POINT point) override;
    void ShowDataPanel(bool shown) override;
    bool DataPanelVisible() const override;
    void UpdateDataPanel(const Core::KLineBar& bar, const Core::KLineBar* previous) override;
    void ClearDataPanel() override { dataPanel.Clear(); }

    // Paints the paint rectangle (client coordinates) of the memory context.
    void DoPaint(HDC dc, const RECT& paintRect);

    BEGIN_MSG_MAP(CChartContainerWnd)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKeyMessage)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMessage)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnMouseMessage)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnMouseMessage)
        MESSAGE_HANDLER(WM_MOUSEWHEEL, OnWheel)
        CHAIN_MSG_MAP(Utils::CDoubleBufferredDrawing<CChartContainerWnd>)
    END_MSG_MAP()

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnKeyMessage(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnMouseMessage(UINT message, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnWheel(UINT, WPARAM wParam, LPARAM lParam, BOOL&);

    void DrawCrosshair(HDC dc, POINT point);
    void DrawBarAxis(HDC dc, const RECT& paintRect, const RECT& axis);
    void DrawBarCursorLabel(HDC dc);

    HPEN crosshairPen_ = nullptr;

public:
    // The commodity whose bars the data panel shows; set by the chart window.
    const Core::CommodityData* commodity = nullptr;
    CKChartDataPanel dataPanel;
};

}  // namespace Views
