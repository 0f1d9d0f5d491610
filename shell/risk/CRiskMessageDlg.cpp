/*
 * Shows the risk notice and carries its tick box between the settings and the screen. OnInitDialog
 * derives the box's state from the stored date, and OnOK writes the choice back and ends the
 * dialog. Both ask the date source anew, so a notice left open past midnight stores the new day.
 */
#include "shell/risk/CRiskMessageDlg.h"

#include "core/IniFile.h"
#include "core/Logger.h"
#include "foundation/TimeText.h"
#include "shell/risk/RiskNoticeRules.h"
#include "ui/SkinnedControls.h"

namespace Dialogs {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBand = 0xF9F8F5;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kLabelGrey = 0x999999;

constexpr wchar_t kWindowText[] = L"Ostrane公告";

}  // namespace

// An empty date source falls back to CurrentDateText, so today_ can be called without a test. The
// settings are held by reference and must outlive the dialog.
CRiskMessageDlg::CRiskMessageDlg(Utils::CIniFile& settings, DateSource today)
    : settings_(settings), today_(today ? std::move(today) : DateSource(&pando::Utility::CurrentDateText))
{
}

CRiskMessageDlg::~CRiskMessageDlg()
{
    // WM_SETFONT does not hand the font over, so the dialog deletes it itself, and only if
    // OnInitDialog got as far as creating it.
    if (noticeFont != nullptr) {
        ::DeleteObject(noticeFont);
    }
}

BOOL CRiskMessageDlg::OnInitDialog(HWND, LPARAM)
{
    remindNotToday = RiskReminderStateOnOpen(settings_, today_());
    Utils::SkinBitmapButton(closeButton, GetDlgItem(IDC_RISK_CLOSE), IDB_DIALOG_CLOSE, 30, 30);
    Utils::SkinBitmapButton(okButton, GetDlgItem(IDOK), IDB_OK_WIDE, 150, 30);
    CheckDlgButton(IDC_RISK_REMIND_NOT_TODAY, remindNotToday == 1 || remindNotToday == 2 ? remindNotToday : 0);
    SetTimer(ID_TIMER_DIALOG_PUMP, DIALOG_PUMP_INTERVAL_MS);
    SetWindowText(kWindowText);
    SetDlgItemText(IDC_RISK_TITLE, L"Ostrane公告");
    SetDlgItemText(IDC_RISK_HEADING, L"Ostrane提醒：");
    SetCtlColor(IDC_RISK_TITLE, kLabelGrey, kBand, bandBrush);
    SetCtlColor(IDC_RISK_HEADING, kBlack, kWhite, whiteBrush);
    SetCtlColor(IDC_RISK_TEXT, kBlack, kWhite, whiteBrush);
    SetCtlColor(IDC_RISK_REMIND_NOT_TODAY, kLabelGrey, kWhite, whiteBrush);
    // A negative height asks for a character height of 20 units; a positive one would mean the
    // cell height, which includes internal leading.
    noticeFont = ::CreateFontW(-20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"微软雅黑");
    GetDlgItem(IDC_RISK_TEXT).SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(noticeFont), TRUE);
    CenterWindow(GetParent());
    return TRUE;
}

void CRiskMessageDlg::OnOK(UINT, int, HWND)
{
    remindNotToday = static_cast<int>(IsDlgButtonChecked(IDC_RISK_REMIND_NOT_TODAY));
    StoreRiskReminder(settings_, remindNotToday == BST_CHECKED, today_());
    // A failed save is only logged: the dialog still closes with 1.
    if (!settings_.Save()) {
        g_logger.Write("CRiskMessageDlg: the settings cannot be saved");
    }
    KillTimer(ID_TIMER_DIALOG_PUMP);
    EndDialog(1);
}

}  // namespace Dialogs
