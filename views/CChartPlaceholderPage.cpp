/*
 * Stands in for the charts with one caption line made of code, name and page title, and keeps the
 * page history that GoBack walks. RecordPage changes only the history and SwitchMode only the
 * display, so a caller opening a page needs both.
 */
#include "views/CChartPlaceholderPage.h"

#include <algorithm>

namespace Views {

namespace {

const wchar_t* PageTitle(int page)
{
    switch (page) {
    case 1:
        return L"技术分析";
    case 2:
        return L"基本资料";
    default:
        return L"分时走势";
    }
}

}  // namespace

CChartPlaceholderPage::~CChartPlaceholderPage()
{
    Unregister();
}

BOOL CChartPlaceholderPage::OnInitDialog(HWND, LPARAM)
{
    SetCtlColor(kCaptionId, 0xFFFFFF, kChartPlaceholderBackground);
    ShowCaption();
    return TRUE;
}

void CChartPlaceholderPage::DestroyPage()
{
    if (m_hWnd)
        DestroyWindow();
    Unregister();
}

void CChartPlaceholderPage::Unregister()
{
    // The slot may already hold another page; then it is left alone. Clearing it here also makes a
    // second call, from the destructor after DestroyPage, do nothing.
    if (registration && *registration == this)
        *registration = nullptr;
}

void CChartPlaceholderPage::RecordPage(int newPage)
{
    // With history 0, 1, 2, recording 0 gives 1, 2, 0.
    pageHistory.erase(std::remove(pageHistory.begin(), pageHistory.end(), newPage), pageHistory.end());
    pageHistory.push_back(newPage);
}

void CChartPlaceholderPage::SwitchMode(int newPage)
{
    page = newPage;
    ShowCaption();
}

bool CChartPlaceholderPage::GoBack()
{
    // The last entry stands for the current page, so going back needs another one beneath it.
    if (pageHistory.size() < 2)
        return false;
    pageHistory.pop_back();
    SwitchMode(pageHistory.back());
    return true;
}

void CChartPlaceholderPage::ShowCaption()
{
    if (m_hWnd)
        ::SetDlgItemTextW(m_hWnd, kCaptionId, (code_ + L"  " + name_ + L"  " + PageTitle(page)).c_str());
}

void CChartPlaceholderPage::Layout(int cx, int)
{
    if (HWND caption = ::GetDlgItem(m_hWnd, kCaptionId))
        ::MoveWindow(caption, 20, 20, cx > 40 ? cx - 40 : cx, 30, TRUE);
}

}  // namespace Views
