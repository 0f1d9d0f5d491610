#include "trade/dialogs/CShortCutSellDlg.h"

#include <cstdio>

#include "foundation/TextConversion.h"
#include "trade/dialogs/QuickDialogCalls.h"

namespace Dialogs {

CShortCutSellDlg::CShortCutSellDlg(const std::wstring& commodityCode) : code(commodityCode)
{
    QuickDialogCalls::Note("sell created " + pando::Utility::WideToUtf8(code));
}

CShortCutSellDlg::~CShortCutSellDlg()
{
    QuickDialogCalls::Note("sell destroyed");
}

void CShortCutSellDlg::UpdateQuote()
{
    ++quoteUpdates;
    QuickDialogCalls::Note("sell UpdateQuote");
}

BOOL CShortCutSellDlg::OnInitDialog(HWND, LPARAM)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.02f", price);
    QuickDialogCalls::Note(std::string("sell shown ") + text);
    SetDlgItemText(kCodeId, code.c_str());
    SetDlgItemText(kPriceId, pando::Utility::Utf8ToWide(text).c_str());
    for (int id : {kCodeId, kPriceId})
        SetCtlColor(id, 0x000000, 0xFFFFFF);
    CenterWindow(GetParent());
    SetTimer(ID_TIMER_DIALOG_PUMP, DIALOG_PUMP_INTERVAL_MS);
    return TRUE;
}

void CShortCutSellDlg::OnClose(UINT, int id, HWND)
{
    QuickDialogCalls::Note("sell closed");
    CloseDialog(id == IDOK ? IDOK : IDCANCEL);
}

}  // namespace Dialogs
