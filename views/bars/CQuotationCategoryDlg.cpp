/*
 * Shows one owner-drawn button per category, followed by a fixed custom button, and keeps one of
 * them selected. RebuildButtons replaces the category buttons from the current list, selects the
 * list's first entry and reports it to the parent. Clicks go through OnCategoryButton or
 * OnCustomButton, which repaint the old and the new button, move selectedId and then notify the
 * parent. DrawItem picks the image by comparing ids with selectedId, so that one field decides
 * what looks selected.
 */
#include "views/bars/CQuotationCategoryDlg.h"
#include "ui/DrawingHelpers.h"
#include "windowlayer/CWindow.h"

namespace Views::Bars {

namespace {

constexpr int kImageCount = 4;
constexpr int kNormalImage = 0;
constexpr int kSelectedImage = 2;
constexpr COLORREF kButtonText = 0xFFFFFF;

}  // namespace

CQuotationCategoryDlg::~CQuotationCategoryDlg()
{
    if (imageList)
        ImageList_Destroy(imageList);
}

BOOL CQuotationCategoryDlg::OnInitDialog(HWND, LPARAM)
{
    // Loaded before the buttons are created, since DrawItem leaves the image out while there is no
    // list.
    imageList = WTL::LoadImageStrip(IDB_CATEGORY_BUTTON, kCategoryButtonWidth, kCategoryButtonHeight, kImageCount, true, RGB(0, 0, 0));
    RebuildButtons();
    return TRUE;
}

void CQuotationCategoryDlg::DestroyButtons()
{
    for (const auto& [id, button] : buttons)
        ::DestroyWindow(button);
    buttons.clear();
}

void CQuotationCategoryDlg::RebuildButtons()
{
    // The previous list's buttons go with it, so that none of them stays
    // visible and clickable after the list changed.
    DestroyButtons();
    // Stays 0 when the list is empty, and the parent is then not told of any selection.
    selectedId = 0;
    // A null categories pointer counts as an empty list, which leaves just the custom button on
    // the bar.
    const std::vector<Core::CategoryRecord> list = categories ? *categories : std::vector<Core::CategoryRecord>{};
    for (const Core::CategoryRecord& category : list) {
        // OnCategoryButton gets the id back from the low 16 bits of wParam, so the base plus the
        // category id has to fit into them to be matched.
        const int id = kCategoryButtonBase + static_cast<int>(category.id);
        // The first of several categories with one id wins. A second window would overwrite the
        // handle in the map and escape DestroyButtons.
        if (buttons.count(id))
            continue;
        HWND button = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CW_USEDEFAULT,
                                        CW_USEDEFAULT, kCategoryButtonWidth, kCategoryButtonHeight, m_hWnd,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                        ATL::GetModuleInstance(), nullptr);
        if (!button)
            continue;
        buttons[id] = button;
        ATL::CWindow(button).SetWindowText(category.name.c_str());
    }
    if (!list.empty()) {
        // The first entry of the list is selected, which need not be the leftmost button: for
        // categories 5 and 2 the selection is 5, while LayoutOrder puts 2 first. It is set before
        // the message, because SendMessage returns only after the parent has acted on it.
        selectedId = kCategoryButtonBase + static_cast<int>(list.front().id);
        ::SendMessageW(GetParent(), WM_SELECT_CATEGORY, list.front().id, 0);
    }
    // Uses the size from the last Layout call, as the new buttons have no proper position yet.
    Layout(width, height);
    // A button may have drawn itself when its text was set, before the
    // selection was known; "自选" may have been the highlighted one.
    for (int id : LayoutOrder())
        InvalidateButton(id);
}

std::vector<int> CQuotationCategoryDlg::LayoutOrder() const
{
    std::vector<int> order;
    for (const auto& entry : buttons)
        order.push_back(entry.first);  // the map keeps ids ascending
    order.push_back(kCustomButtonId);
    return order;
}

void CQuotationCategoryDlg::Layout(int cx, int cy)
{
    // The size is stored even without a window, so that RebuildButtons can use it once the dialog
    // exists.
    width = cx;
    height = cy;
    if (!m_hWnd)
        return;
    const int top = static_cast<int>((cy - kCategoryButtonHeight) * 0.5);
    int x = 0;
    for (int id : LayoutOrder()) {
        if (HWND button = ButtonOf(id))
            ::MoveWindow(button, x, top, kCategoryButtonWidth, kCategoryButtonHeight, TRUE);
        x += kCategoryButtonWidth;
    }
}

HWND CQuotationCategoryDlg::ButtonOf(int id) const
{
    // The custom button is the dialog's own control and not in the map, so DestroyButtons leaves
    // it alone.
    if (id == kCustomButtonId)
        return ::GetDlgItem(m_hWnd, kCustomButtonId);
    const auto found = buttons.find(id);
    return found == buttons.end() ? nullptr : found->second;
}

void CQuotationCategoryDlg::InvalidateButton(int id)
{
    // The null check matters: InvalidateRect with a null window would repaint every window on the
    // desktop.
    if (HWND button = ButtonOf(id))
        ::InvalidateRect(button, nullptr, TRUE);
}

void CQuotationCategoryDlg::OnCustomButton(UINT, int, HWND)
{
    if (selectedId == kCustomButtonId)
        return;
    // The selection may be 0 or otherwise have no button in the map, and then there is nothing old
    // to repaint.
    if (buttons.count(selectedId))
        InvalidateButton(selectedId);
    InvalidateButton(kCustomButtonId);
    // Invalidating only marks the buttons for a later paint, so changing the selection after it is
    // early enough, but it must be done before the parent is told.
    selectedId = kCustomButtonId;
    ::SendMessageW(GetParent(), WM_SELECT_CUSTOM_CATEGORY, 1, 0);
}

LRESULT CQuotationCategoryDlg::OnCategoryButton(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    const int id = LOWORD(wParam);
    // These two are passed on to the handlers after this one instead of being taken for category
    // buttons.
    if (id == IDOK || id == IDCANCEL) {
        handled = FALSE;
        return 0;
    }
    // Clicking the selected category again sends nothing, so the parent is notified only of a
    // change.
    if (id == selectedId || !buttons.count(id))
        return 0;
    // A selection that is not in the map is taken to be the custom button. If nothing was
    // selected, this merely repaints that button once more.
    InvalidateButton(buttons.count(selectedId) ? selectedId : kCustomButtonId);
    InvalidateButton(id);
    selectedId = id;
    ::SendMessageW(GetParent(), WM_SELECT_CATEGORY, static_cast<WPARAM>(id - kCategoryButtonBase), 0);
    return 0;
}

void CQuotationCategoryDlg::DrawItem(LPDRAWITEMSTRUCT item)
{
    const int id = static_cast<int>(item->CtlID);
    if (id != kCustomButtonId && !buttons.count(id))
        return;
    // The image's black is transparent: the bar's background shows there.
    ::FillRect(item->hDC, &item->rcItem, backgroundBrush);
    // The selected button gets image 2 of the strip and the others image 0. It is drawn at the
    // item's corner, after the background that shows through its transparent parts.
    if (imageList)
        ImageList_Draw(imageList, id == selectedId ? kSelectedImage : kNormalImage, item->hDC, item->rcItem.left,
                       item->rcItem.top, ILD_NORMAL);
    wchar_t text[128] = {};
    ::GetWindowTextW(item->hwndItem, text, static_cast<int>(std::size(text)));
    HFONT font = ::CreateFontW(20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"微软雅黑");
    // The old font is selected back before the new one is deleted, since a font in use by a device
    // context must not be deleted.
    HGDIOBJ oldFont = ::SelectObject(item->hDC, font);
    const int oldMode = ::SetBkMode(item->hDC, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(item->hDC, kButtonText);
    RECT box = item->rcItem;
    ::DrawTextW(item->hDC, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SetTextColor(item->hDC, oldColor);
    ::SetBkMode(item->hDC, oldMode);
    ::SelectObject(item->hDC, oldFont);
    ::DeleteObject(font);
}

void CQuotationCategoryDlg::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    Utils::MeasureOwnerDrawnItem(m_hWnd, *item);
}

}  // namespace Views::Bars
