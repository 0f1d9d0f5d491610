/*
 * Builds a bar with two tabs and a row of owner-drawn buttons that belongs to the tab shown.
 * ShowTab swaps the tab images, destroys the old row, creates the new one and lays it out. A click
 * either switches tabs or is passed to the parent as an indicator number; the bar does not
 * highlight the button by itself. SetHighlight and ClearHighlights change the set that DrawItem
 * reads at the next paint. Each tab switch empties that set, so indicator highlights must be set
 * again after tab A is shown.
 */
#include "views/bars/CCommidityBottomBarDlg.h"

namespace Views::Bars {

namespace {

struct TabButton {
    int id;
    UINT bitmap;
    int width;
};
// Entry i dresses tabButtons[i], so the table and that array must keep the same length. The left
// images are 69 wide and the right ones 78, which together give the 147 of kRowLeft where the row
// begins.
constexpr TabButton kTabs[] = {
    {IDC_INDICATOR_TAB_B_LEFT, IDB_INDICATOR_TAB_336, 69},
    {IDC_INDICATOR_TAB_A_LEFT, IDB_INDICATOR_TAB_337, 69},
    {IDC_INDICATOR_TAB_A_RIGHT, IDB_INDICATOR_TAB_334, 78},
    {IDC_INDICATOR_TAB_B_RIGHT, IDB_INDICATOR_TAB_335, 78},
};
constexpr int kTabImages = 4;
constexpr int kTabLeftWidth = 69;

struct RowButton {
    int id;
    const wchar_t* text;
};
// The ids must stay within kFirstIndicatorButton to kLastIndicatorButton, as OnCommand forwards
// only that range and subtracts 8192: 8193 is sent as 1, 8201 as 9.
constexpr RowButton kIndicatorButtons[] = {
    {8193, L"MACD"}, {8194, L"KDJ"}, {8195, L"BOLL"}, {8196, L"RSI"}, {8197, L"DMI"},
    {8198, L"ARBR"}, {8199, L"BIAS"}, {8200, L"CCI"}, {8201, L"CR"},
};
constexpr RowButton kLayoutButtons[] = {{9473, L"缺省"}, {9474, L"二图"}, {9475, L"三图"}};

}  // namespace

CCommidityBottomBarDlg::~CCommidityBottomBarDlg()
{
    if (buttonImages)
        ImageList_Destroy(buttonImages);
}

BOOL CCommidityBottomBarDlg::OnInitDialog(HWND, LPARAM)
{
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        WTL::CBitmapButton& button = tabButtons[i];
        button.SubclassWindow(GetDlgItem(kTabs[i].id));
        button.SetBitmapButtonExtendedStyle(WTL::BMPBTN_HOVER | WTL::BMPBTN_AUTOSIZE);
        button.SetImageList(WTL::LoadImageStrip(kTabs[i].bitmap, kTabs[i].width, kButtonHeight, kTabImages));
        button.SetImages(0, 1, 2, 3);
        // The size comes from the image list, which therefore has to be set before.
        button.SizeToImage();
    }
    buttonImages = WTL::LoadImageStrip(IDB_INDICATOR_BUTTON, kRowButtonWidth, kButtonHeight, 4, true, RGB(0, 0, 0));
    ShowTabA();
    return TRUE;
}

void CCommidityBottomBarDlg::ShowTabA()
{
    ShowTab(true);
}

void CCommidityBottomBarDlg::ShowTabB()
{
    ShowTab(false);
}

// Showing the tab that is already up also rebuilds its row and loses its highlights.
void CCommidityBottomBarDlg::ShowTab(bool tabA)
{
    const auto show = [this](int id, bool shown) {
        if (HWND button = GetDlgItem(id))
            ::ShowWindow(button, shown ? SW_SHOW : SW_HIDE);
    };
    show(IDC_INDICATOR_TAB_B_RIGHT, !tabA);
    show(IDC_INDICATOR_TAB_B_LEFT, !tabA);
    show(IDC_INDICATOR_TAB_A_RIGHT, tabA);
    show(IDC_INDICATOR_TAB_A_LEFT, tabA);
    DestroyRow();
    if (tabA) {
        for (const RowButton& button : kIndicatorButtons)
            AddRowButton(button.id, button.text);
    } else {
        for (const RowButton& button : kLayoutButtons)
            AddRowButton(button.id, button.text);
        // This has to follow DestroyRow, which empties the set. The repaint comes from the
        // Invalidate below.
        highlighted.insert(kDefaultLayoutButton);
    }
    // The new buttons were all created at 0, 0 and lie on top of each other until Layout spreads
    // them out.
    RECT client{};
    GetClientRect(&client);
    Layout(client.right, client.bottom);
    Invalidate(TRUE);
}

void CCommidityBottomBarDlg::DestroyRow()
{
    for (const auto& [id, window] : rowButtons)
        ::DestroyWindow(window);
    rowButtons.clear();
    highlighted.clear();
}

void CCommidityBottomBarDlg::AddRowButton(int id, const wchar_t* text)
{
    // A second window under the same id would replace the first handle in the map, and DestroyRow
    // could no longer reach the first one.
    if (rowButtons.count(id))
        return;
    HWND button = ::CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0,
                                    kRowButtonWidth, kButtonHeight, m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ATL::GetResourceInstance(),
                                    nullptr);
    if (button)
        rowButtons[id] = button;
}

std::set<int> CCommidityBottomBarDlg::RowIds() const
{
    std::set<int> ids;
    for (const auto& entry : rowButtons)
        ids.insert(entry.first);
    return ids;
}

void CCommidityBottomBarDlg::SetHighlight(int buttonId, bool shown)
{
    // Both insert and erase tell whether the set changed, so setting a state that already holds
    // repaints nothing. An id that is not in the row is recorded too, but the next tab switch
    // drops it.
    const bool changed = shown ? highlighted.insert(buttonId).second : highlighted.erase(buttonId) != 0;
    if (!changed)
        return;
    const auto found = rowButtons.find(buttonId);
    if (found != rowButtons.end())
        ::InvalidateRect(found->second, nullptr, FALSE);
}

void CCommidityBottomBarDlg::ClearHighlights()
{
    highlighted.clear();
    // The set can be cleared without a window. The buttons are child windows, so they are included
    // in the redraw explicitly.
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

LRESULT CCommidityBottomBarDlg::OnCommand(UINT, WPARAM wParam, LPARAM)
{
    const int id = LOWORD(wParam);
    // With tab B up, its left image leads back to tab A; with tab A up, its right image leads to
    // tab B. The other two images belong to the tab already shown, and clicking them does nothing.
    if (id == IDC_INDICATOR_TAB_B_LEFT)
        ShowTabA();
    else if (id == IDC_INDICATOR_TAB_A_RIGHT)
        ShowTabB();
    else if (id >= kFirstIndicatorButton && id <= kLastIndicatorButton && HIWORD(wParam) == BN_CLICKED)
        // The second click of a double click comes as BN_DOUBLECLICKED from
        // these owner-drawn buttons: one press, not two (BOLL would go off
        // again at once).
        ::SendMessageW(GetParent(), WM_SELECT_INDICATOR, static_cast<WPARAM>(id - 8192), 0);
    return 0;
}

void CCommidityBottomBarDlg::Layout(int, int cy)
{
    const auto place = [this](int id, int x, int width) {
        if (HWND button = GetDlgItem(id))
            ::MoveWindow(button, x, 0, width, kButtonHeight, TRUE);
    };
    // Both images of a tab take the same place, as ShowTab leaves only one pair visible.
    place(IDC_INDICATOR_TAB_B_LEFT, 0, kTabLeftWidth);
    place(IDC_INDICATOR_TAB_A_LEFT, 0, kTabLeftWidth);
    place(IDC_INDICATOR_TAB_A_RIGHT, kTabLeftWidth, 78);
    place(IDC_INDICATOR_TAB_B_RIGHT, kTabLeftWidth, 78);
    // Centres the row: a bar 40 high puts the buttons at y 5. The map runs in ascending id order,
    // so they stand at x 147, 208, 269 and so on.
    const int y = static_cast<int>((cy - kButtonHeight) * 0.5);
    int x = kRowLeft;
    for (const auto& [id, window] : rowButtons) {
        ::MoveWindow(window, x, y, kRowButtonWidth, kButtonHeight, TRUE);
        x += kRowButtonWidth;
    }
}

void CCommidityBottomBarDlg::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!rowButtons.count(static_cast<int>(item->CtlID)))
        return;
    HBRUSH background = ::CreateSolidBrush(kIndicatorBarBackground);
    ::FillRect(item->hDC, &item->rcItem, background);
    ::DeleteObject(background);
    // Image 2 of the strip is the highlighted look and image 0 the plain one. The text is drawn
    // over it afterwards.
    if (buttonImages)
        ImageList_Draw(buttonImages, IsHighlighted(static_cast<int>(item->CtlID)) ? 2 : 0, item->hDC, 0, 0,
                       ILD_NORMAL);
    HFONT font = ::CreateFontW(18, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"微软雅黑");
    // The previous font is kept to be selected back at the end, because a font must not be deleted
    // while it is selected into a device context.
    HGDIOBJ previousFont = ::SelectObject(item->hDC, font);
    const int previousMode = ::SetBkMode(item->hDC, TRANSPARENT);
    const COLORREF previousColour = ::SetTextColor(item->hDC, 0xFFFFFF);
    wchar_t text[32] = {};
    ::GetWindowTextW(item->hwndItem, text, 32);
    RECT box = item->rcItem;
    ::DrawTextW(item->hDC, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SetTextColor(item->hDC, previousColour);
    ::SetBkMode(item->hDC, previousMode);
    ::SelectObject(item->hDC, previousFont);
    ::DeleteObject(font);
}

void CCommidityBottomBarDlg::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    item->itemHeight = static_cast<UINT>(::GetSystemMetrics(SM_CYMENU));
}

}  // namespace Views::Bars
