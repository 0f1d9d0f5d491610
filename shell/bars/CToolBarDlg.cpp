/*
 * Turns clicks on the tool bar into requests to its ToolBarOwner and keeps no page state itself.
 * When the dialog starts, the controls are attached, skinned and laid out in that order, because
 * the later steps use the attached members. A click handler checks owner_, asks it what exists
 * (chart window, quotes board, page count) and passes on the matching request. For chart pages and
 * refresh an existing chart window takes precedence over the quotes board.
 */
#include "shell/bars/CToolBarDlg.h"

#include "shell/bars/BarControls.h"

namespace Views::Bars {

namespace {

constexpr int kButtonSize = 70;

// OnChartPage serves three buttons and tells them apart here; the time-share button takes the
// default branch.
ChartPage PageOfButton(int id)
{
    switch (id) {
    case IDC_TOOLBAR_KLINE:
        return ChartPage::KLine;
    case IDC_TOOLBAR_F10:
        return ChartPage::Text;
    default:
        return ChartPage::TimeShare;
    }
}

}  // namespace

CToolBarDlg::CToolBarDlg(ToolBarOwner* owner) : owner_(owner) {}

BOOL CToolBarDlg::OnInitDialog(HWND, LPARAM)
{
    // Attaches the member buttons and handles to the dialog's controls. Skinning and layout work
    // on those members, so they must come after it.
    DoDataExchange(FALSE);
    SkinButtons();
    SetCtlColor(IDC_TOOLBAR_SLOGAN, Color(8), kToolBarBackground);
    RECT client{};
    GetClientRect(&client);
    Layout(client.right, client.bottom);
    return TRUE;
}

void CToolBarDlg::SkinButtons()
{
    ApplyButtonSkin(backButton, IDB_TOOL_BACK, kButtonSize, kButtonSize);
    ApplyButtonSkin(homeButton, IDB_TOOL_HOME, kButtonSize, kButtonSize);
    ApplyButtonSkin(customButton, IDB_TOOL_CUSTOM, kButtonSize, kButtonSize);
    ApplyButtonSkin(buyButton, IDB_TOOL_BUY, kButtonSize, kButtonSize);
    ApplyButtonSkin(sellButton, IDB_TOOL_SELL, kButtonSize, kButtonSize);
    ApplyButtonSkin(timeShareButton, IDB_TOOL_TIMESHARE, kButtonSize, kButtonSize);
    ApplyButtonSkin(kLineButton, IDB_TOOL_KLINE, kButtonSize, kButtonSize);
    ApplyButtonSkin(f10Button, IDB_TOOL_F10, kButtonSize, kButtonSize);
    ApplyButtonSkin(refreshButton, IDB_TOOL_REFRESH, kButtonSize, kButtonSize);
}

void CToolBarDlg::Layout(int cx, int cy)
{
    // The array order is the left-to-right order on screen. Sizes and boxes share its index, so a
    // control added here moves the ones after it.
    const HWND row[] = {backButton,  homeButton,      separators[0], customButton, separators[1],
                        buyButton,   sellButton,      separators[2], timeShareButton, kLineButton,
                        f10Button,   separators[3],   refreshButton};
    std::vector<BarSize> sizes;
    for (HWND control : row)
        sizes.push_back(WindowSize(control));
    const std::vector<BarBox> boxes = LayoutToolBarRow(cy, sizes);
    for (size_t i = 0; i < boxes.size(); ++i)
        MoveToBox(row[i], boxes[i]);
    // The slogan is placed from the strip's width, apart from the row, which is given just the
    // height.
    MoveToBox(slogan, PlaceToolBarSlogan(cx, WindowSize(slogan)));
}

void CToolBarDlg::EnableCommodityButtons(bool enable)
{
    for (WTL::CBitmapButton* button : {&buyButton, &sellButton, &kLineButton, &f10Button, &timeShareButton})
        button->EnableWindow(enable ? TRUE : FALSE);
}

void CToolBarDlg::EnableBackButton(bool enable)
{
    backButton.EnableWindow(enable ? TRUE : FALSE);
}

// Needs an owner: OnBack and OnHome return early without one. Call it after the page stack has
// changed, as it reads the count afresh.
void CToolBarDlg::UpdateBackButton()
{
    EnableBackButton(owner_->PageCount() > 1);
}

void CToolBarDlg::OnBack(UINT, int, HWND)
{
    if (owner_ == nullptr)
        return;
    // The chart window gets the first chance to step back within itself. A page is popped when it
    // reports that it could not, and the bottom page stays because the count must exceed 1.
    if (owner_->HasChartWindow() && !owner_->ChartWindowGoBack() && owner_->PageCount() > 1)
        owner_->PopAndDeleteTopPage();
    UpdateBackButton();
}

void CToolBarDlg::OnHome(UINT, int, HWND)
{
    if (owner_ == nullptr)
        return;
    // With three pages this pops two and leaves the bottom one, the state in which Back is
    // disabled.
    while (owner_->PageCount() > 1) {
        const unsigned before = owner_->PageCount();
        owner_->PopAndDeleteTopPage();
        if (owner_->PageCount() >= before)
            break;  // a stack that does not shrink must not hang the program
    }
    UpdateBackButton();
    if (owner_->HasQuotesBoard())
        owner_->SelectHomeCategory();
}

void CToolBarDlg::OnCustom(UINT, int, HWND)
{
    if (owner_ != nullptr && owner_->HasQuotesBoard())
        owner_->ShowCustomCategory();
}

void CToolBarDlg::OnBuy(UINT, int, HWND)
{
    if (owner_ != nullptr)
        owner_->QuickBuy(0.0);
}

void CToolBarDlg::OnSell(UINT, int, HWND)
{
    if (owner_ != nullptr)
        owner_->QuickSell(0.0);
}

void CToolBarDlg::OnChartPage(UINT, int id, HWND)
{
    if (owner_ == nullptr)
        return;
    const ChartPage page = PageOfButton(id);
    if (owner_->HasChartWindow()) {
        // The K-line button returns the chart to daily bars, 86400 seconds each, whatever period
        // was set before; the period is set before the page is switched.
        if (page == ChartPage::KLine)
            owner_->SetChartKLinePeriod(kDailyPeriodSeconds);
        owner_->SwitchChartPage(page);
    } else if (owner_->HasQuotesBoard()) {
        owner_->OpenSelectedCommodity(page);
    }
}

void CToolBarDlg::OnRefresh(UINT, int, HWND)
{
    if (owner_ == nullptr)
        return;
    if (owner_->HasChartWindow())
        owner_->RepaintChartWindow();
    else if (owner_->HasQuotesBoard())
        owner_->RepaintQuotesBoard();
}

}  // namespace Views::Bars
