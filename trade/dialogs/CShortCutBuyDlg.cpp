#include "trade/dialogs/CShortCutBuyDlg.h"

#include <cstdio>

#include "foundation/TextConversion.h"
#include "trade/dialogs/QuickDialogCalls.h"

namespace Dialogs {

CShortCutBuyDlg::CShortCutBuyDlg(const std::wstring& commodityCode) : code(commodityCode)
{
    QuickDialogCalls::Note("buy created " + pando::Utility::WideToUtf8(code));
}

CShortCutBuyDlg::~CShortCutBuyDlg()
{
    QuickDialogCalls::Note("buy destroyed");
}

void CShortCutBuyDlg::UpdateQuote()
{
    ++quoteUpdates;
    QuickDialogCalls::Note("buy UpdateQuote");
}

BOOL CShortCutBuyDlg::OnInitDialog(HWND, LPARAM)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.02f", price);
    QuickDialogCalls::Note(std::string("buy shown ") + text);
    SetDlgItemText(kCodeId, code.c_str());
    SetDlgItemText(kPriceId, pando::Utility::Utf8ToWide(text).c_str());
    for (int id : {kCodeId, kPriceId})
        SetCtlColor(id, 0x000000, 0xFFFFFF);
    CenterWindow(GetParent());
    SetTimer(ID_TIMER_DIALOG_PUMP, DIALOG_PUMP_INTERVAL_MS);
    return TRUE;
}

void CShortCutBuyDlg::OnClose(UINT, int id, HWND)
{
    QuickDialogCalls::Note("buy closed");
    CloseDialog(id == IDOK ? IDOK : IDCANCEL);
}

}  // namespace Dialogs
