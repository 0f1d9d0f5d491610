/*
 * Turns the chart area's window messages into calls on the container state and paints what that
 * state describes. A full paint runs through DoPaint in a fixed order: background, the views that
 * meet the paint rectangle, the time axis, and last the crosshair with its labels. Between paints
 * the crosshair changes through XorCrosshair, straight on the window. Both paths end in
 * DrawCrosshair and must produce the same pixels, or the next XOR would leave traces.
 */
#include "views/chart/CChartContainerWnd.h"

#include "ui/CColorTable.h"
#include "ui/DrawingHelpers.h"
#include "views/chart/ChartDrawing.h"

namespace Views {

namespace {

COLORREF Colour(int index)
{
    return Utils::CColorTable::Color(static_cast<size_t>(index));
}

}  // namespace

CChartContainerWnd::~CChartContainerWnd()
{
    if (crosshairPen_)
        ::DeleteObject(crosshairPen_);
}

void CChartContainerWnd::Invalidate(const RECT* rect)
{
    // InvalidateRect with a null window would invalidate every window on the desktop, hence the
    // test. No erase is asked for, since DoPaint fills the background itself.
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, rect, FALSE);
}

void CChartContainerWnd::XorCrosshair(POINT point)
{
    if (!m_hWnd || !InsideClient(point))
        return;
    // Drawing twice at the same point restores the pixels, so the old position must be passed
    // again, on an unchanged picture, to remove the lines.
    HDC dc = ::GetDC(m_hWnd);
    DrawCrosshair(dc, point);
    ::ReleaseDC(m_hWnd, dc);
}

LRESULT CChartContainerWnd::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    dataPanel.Create(m_hWnd);
    // SWP_NOSIZE makes the two zeros count for nothing: only the position is set.
    if (dataPanel.m_hWnd)
        dataPanel.SetWindowPos(nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void CChartContainerWnd::ShowDataPanel(bool shown)
{
    // Showing without activation leaves the keyboard focus where it was.
    if (dataPanel.m_hWnd)
        dataPanel.ShowWindow(shown ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// The panel's own state: shown with the crosshair even while the chart
// window itself is hidden, so that it keeps the bar under the crosshair.
bool CChartContainerWnd::DataPanelVisible() const
{
    // IsWindowVisible would also demand visible parents, so the panel's own style bit is read
    // instead.
    return dataPanel.m_hWnd && (dataPanel.GetStyle() & WS_VISIBLE) != 0;
}

void CChartContainerWnd::UpdateDataPanel(const Core::KLineBar& bar, const Core::KLineBar* previous)
{
    if (commodity)
        dataPanel.Update(*commodity, bar, previous);
}

void CChartContainerWnd::DrawCrosshair(HDC dc, POINT point)
{
    if (!InsideClient(point))
        return;
    // Made at the first use and kept for the window's life, because the crosshair is redrawn at
    // every move; the destructor deletes it.
    if (!crosshairPen_)
        crosshairPen_ = ::CreatePen(PS_SOLID, 1, Colour(8));
    const CrosshairLines lines = CrosshairAt(point);
    // With XOR a pixel P becomes P ^ pen, and a second pass gives P ^ pen ^ pen = P.
    const int previousMode = ::SetROP2(dc, R2_XORPEN);
    HGDIOBJ previousPen = ::SelectObject(dc, crosshairPen_);
    ::MoveToEx(dc, lines.horizontalFrom.x, lines.horizontalFrom.y, nullptr);
    ::LineTo(dc, lines.horizontalTo.x, lines.horizontalTo.y);
    ::MoveToEx(dc, lines.verticalFrom.x, lines.verticalFrom.y, nullptr);
    ::LineTo(dc, lines.verticalTo.x, lines.verticalTo.y);
    ::SelectObject(dc, previousPen);
    ::SetROP2(dc, previousMode);
}

void CChartContainerWnd::DoPaint(HDC dc, const RECT& paintRect)
{
    Utils::FillSolidRect(dc, paintRect, Colour(0));
    ::SetBkColor(dc, Colour(0));
    ::SetTextColor(dc, Colour(8));
    HFONT font = ChartDrawing::CreateChartFont(9);
    HBRUSH brush = ::CreateSolidBrush(Colour(0));
    HGDIOBJ previousFont = ::SelectObject(dc, font);
    HGDIOBJ previousBrush = ::SelectObject(dc, brush);

    // Stays null when the view under the cursor lies outside the paint rectangle; its value label
    // is then not drawn in this pass.
    VirtualViews::CChartVirtualView* cursorView = nullptr;
    for (const auto& view : Views()) {
        RECT clip{};
        if (!::IntersectRect(&clip, &paintRect, &view->rect))
            continue;
        view->Draw(dc, clip);
        if (::PtInRect(&view->rect, cursorPos))
            cursorView = view.get();
    }
    const RECT axis = TimeAxisRect();
    VirtualViews::CChartVirtualView* first = FirstView();
    const bool firstOwnsAxis = first && first->ownsTimeAxis;
    if (firstOwnsAxis)
        first->DrawXAxis(dc, axis);
    else
        DrawBarAxis(dc, paintRect, axis);
    // Comes after all other drawing, since XOR needs the finished pixels beneath it; the labels
    // follow so that they cover the lines.
    if (crosshairShown) {
        DrawCrosshair(dc, cursorPos);
        if (firstOwnsAxis)
            first->DrawXCursorLabel(dc, cursorPos, axis);
        else
            DrawBarCursorLabel(dc);
        if (cursorView)
            cursorView->DrawYCursorLabel(dc, cursorPos);
    }

    ::SelectObject(dc, previousBrush);
    ::SelectObject(dc, previousFont);
    ::DeleteObject(brush);
    ::DeleteObject(font);
}

void CChartContainerWnd::DrawBarAxis(HDC dc, const RECT& paintRect, const RECT& axis)
{
    RECT meets{};
    if (!::IntersectRect(&meets, &axis, &paintRect) || !owner)
        return;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, Colour(8));
    // A label that would run into the period text at the right end is left out.
    const int periodLeft = clientRect.right - 50;
    // The loop stops at the first label that does not fit, so the labels must come in rising x. In
    // a client 800 wide the period text starts at 750: a label at 690 that is 60 wide ends at 750,
    // beyond 746, and ends the loop.
    for (const AxisLabel& label : BarAxisLabels()) {
        const std::wstring& text = barLabels[static_cast<size_t>(label.bar)];
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        if (label.x + extent.cx > periodLeft - 4)
            break;
        ::TextOutW(dc, label.x, axis.top, text.c_str(), static_cast<int>(text.size()));
    }
    ::SetTextColor(dc, Colour(9));
    ::TextOutW(dc, clientRect.right - 50, axis.top, periodText.c_str(), static_cast<int>(periodText.size()));
    ::SetTextColor(dc, Colour(8));
}

void CChartContainerWnd::DrawBarCursorLabel(HDC dc)
{
    const int bar = BarAt(cursorPos.x);
    // The sign is tested first, because a negative bar cast to size_t would become a huge index.
    if (bar < 0 || static_cast<size_t>(bar) >= barLabels.size())
        return;
    const RECT box = TimeLabelRect(bar);
    Utils::FillSolidRect(dc, box, Colour(9));
    ::SetBkMode(dc, TRANSPARENT);
    ChartDrawing::Text(dc, barLabels[static_cast<size_t>(bar)], box, DT_CENTER | DT_VCENTER, Colour(11));
}

LRESULT CChartContainerWnd::OnDestroy(UINT, WPARAM, LPARAM, BOOL&)
{
    if (dataPanel.m_hWnd)
        dataPanel.DestroyWindow();
    RemoveAllViews();
    return 0;
}

LRESULT CChartContainerWnd::OnSize(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    SetClientSize(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    return 0;
}

LRESULT CChartContainerWnd::OnKeyMessage(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    OnKeyDown(static_cast<UINT>(wParam));
    return 0;
}

LRESULT CChartContainerWnd::OnMouseMessage(UINT message, WPARAM, LPARAM lParam, BOOL&)
{
    // The cast to short keeps the sign: 0xFFFB is -5, a point left of the window, and not 65531.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    // The message map sends just three messages here, so the last branch is the double click,
    // which arrives because the class has CS_DBLCLKS.
    if (message == WM_MOUSEMOVE)
        OnMouseMove(x, y);
    else if (message == WM_LBUTTONDOWN)
        OnLButtonDown(x, y);
    else
        OnLButtonDblClk(x, y);
    return 0;
}

LRESULT CChartContainerWnd::OnWheel(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // Unlike the other mouse messages, the wheel reports screen coordinates.
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::ScreenToClient(m_hWnd, &point);
    // The delta is signed as well: a high word of 0xFF88 is -120, one notch towards the user.
    OnMouseWheel(point, static_cast<short>(HIWORD(wParam)));
    return 1;
}

}  // namespace Views
