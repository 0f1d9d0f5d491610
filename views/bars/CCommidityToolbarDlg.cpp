/*
 * Shows the chart period on one owner-drawn button and lets the user pick another from a popup
 * menu. A click opens the menu under the button, and the command chosen goes to ChoosePeriod,
 * which tells the owner and then relabels the button. The button's window text is the only record
 * of the label: SetButtonText writes it, and ButtonText and DrawItem read it back.
 */
#include "views/bars/CCommidityToolbarDlg.h"

#include <algorithm>

#include "ui/DrawingHelpers.h"
#include "views/kline/PeriodCommands.h"
#include "windowlayer/PopupMenus.h"

namespace Views::Bars {

namespace {

constexpr int kImageCount = 4;
// Text is centred in the left 74 of the button's 100 pixels, so the right 26 stay free of it.
constexpr int kTextWidth = 74;

}  // namespace

CCommidityToolbarDlg::~CCommidityToolbarDlg()
{
    // The popup shown by OnPeriodButton is a submenu of this menu and is destroyed along with it.
    if (periodMenu)
        ::DestroyMenu(periodMenu);
    if (imageList)
        ImageList_Destroy(imageList);
}

BOOL CCommidityToolbarDlg::OnInitDialog(HWND, LPARAM)
{
    imageList = WTL::LoadImageStrip(IDB_PERIOD_BUTTON, kButtonWidth, kButtonHeight, kImageCount, true, RGB(0, 0, 0));
    periodMenu = ::LoadMenuW(ATL::GetResourceInstance(), MAKEINTRESOURCEW(IDR_CHART_TYPE));
    return TRUE;
}

void CCommidityToolbarDlg::Layout(int, int cy)
{
    HWND button = GetDlgItem(IDC_PERIOD_BUTTON);
    // A bar 36 high puts the 20 high button at y 8.
    if (button)
        ::MoveWindow(button, 5, static_cast<int>((cy - kButtonHeight) * 0.5), kButtonWidth, kButtonHeight, TRUE);
}

void CCommidityToolbarDlg::SetPeriodText(int seconds)
{
    SetButtonText(PeriodCommands::ButtonText(seconds));
}

void CCommidityToolbarDlg::SetButtonText(const std::wstring& text)
{
    // Before the window exists the text is dropped, not stored, so it has to be set again after
    // creation.
    HWND button = m_hWnd ? GetDlgItem(IDC_PERIOD_BUTTON) : nullptr;
    if (!button)
        return;
    ::SetWindowTextW(button, text.c_str());
    ::InvalidateRect(button, nullptr, FALSE);
}

std::wstring CCommidityToolbarDlg::ButtonText() const
{
    HWND button = m_hWnd ? ::GetDlgItem(m_hWnd, IDC_PERIOD_BUTTON) : nullptr;
    if (!button)
        return std::wstring();
    wchar_t text[64] = {};
    ::GetWindowTextW(button, text, 64);
    return text;
}

void CCommidityToolbarDlg::OnPeriodButton(UINT, int, HWND control)
{
    HMENU popup = periodMenu ? ::GetSubMenu(periodMenu, 0) : nullptr;
    if (!popup)
        return;
    RECT button{};
    ::GetWindowRect(control, &button);
    POINT corner{button.left, button.bottom};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // Keeps the menu's corner within the work area of the nearest monitor: with a work area from 0
    // to 1920, a corner at 1930 moves to 1919. The inner max keeps the upper bound from falling
    // below the lower one, which std::clamp requires.
    if (::GetMonitorInfoW(::MonitorFromPoint(corner, MONITOR_DEFAULTTONEAREST), &monitor))
        corner.x = std::clamp(corner.x, monitor.rcWork.left, std::max(monitor.rcWork.left, monitor.rcWork.right - 1));
    // A result of 0 means that nothing was chosen, and the period stays.
    const UINT command = ATL::RunPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN, corner, m_hWnd);
    if (command != 0)
        ChoosePeriod(command);
}

void CCommidityToolbarDlg::ChoosePeriod(UINT command)
{
    // Commands that stand for no period change neither the chart nor the label.
    const auto period = PeriodCommands::ForCommand(command);
    if (!period)
        return;
    if (owner)
        owner->ShowChartPeriod(period->seconds);
    // Comes after the owner's call, so the label ends as the chosen period's text even if the
    // owner set another one meanwhile. Without an owner only the label changes.
    SetButtonText(period->text);
}

void CCommidityToolbarDlg::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (item->CtlID != IDC_PERIOD_BUTTON)
        return;
    // The image's black is its mask: the bar's colour shows through there.
    HBRUSH background = ::CreateSolidBrush(kChartToolbarBackground);
    ::FillRect(item->hDC, &item->rcItem, background);
    ::DeleteObject(background);
    if (imageList)
        ImageList_Draw(imageList, 0, item->hDC, 0, 0, ILD_NORMAL);
    HFONT font = ::CreateFontW(18, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"微软雅黑");
    HGDIOBJ previousFont = ::SelectObject(item->hDC, font);
    const int previousMode = ::SetBkMode(item->hDC, TRANSPARENT);
    const COLORREF previousColour = ::SetTextColor(item->hDC, 0xFFFFFF);
    wchar_t text[64] = {};
    ::GetWindowTextW(item->hwndItem, text, 64);
    RECT box = item->rcItem;
    box.right = box.left + kTextWidth;
    ::DrawTextW(item->hDC, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SetTextColor(item->hDC, previousColour);
    ::SetBkMode(item->hDC, previousMode);
    ::SelectObject(item->hDC, previousFont);
    ::DeleteObject(font);
}

void CCommidityToolbarDlg::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    Utils::MeasureOwnerDrawnItem(m_hWnd, *item);
}

}  // namespace Views::Bars
