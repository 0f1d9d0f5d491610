#include "shell/upgrade/CUpgradeDlg.h"

#include <commctrl.h>

#include "core/Logger.h"

namespace Dialogs {
namespace {

constexpr wchar_t kDownloading[] = L"正在下载更新，请稍后……";
constexpr wchar_t kComplete[] = L"下载完成，请点击确定继续";
constexpr wchar_t kFailed[] = L"下载失败";
constexpr wchar_t kNotStarted[] = L"无法启动安装程序";

}  // namespace

CUpgradeDlg::CUpgradeDlg(std::wstring url)
    : url(std::move(url)), temporaryFolder(InstallerDownload::TemporaryFolder())
{
}

CUpgradeDlg::~CUpgradeDlg()
{
    // Whatever path ended the dialog, the thread's handle is released; a
    // transfer still running is told to stop.
    if (download && !download->WaitForEnd(0)) {
        download->RequestAbort();
        download->LetGo();
    }
}

BOOL CUpgradeDlg::OnInitDialog(HWND, LPARAM)
{
    DoDataExchange(FALSE);
    ShowStatus(kDownloading);
    ::SendMessageW(progressBar, PBM_SETRANGE32, 0, 100);
    ::SendMessageW(progressBar, PBM_SETPOS, 0, 0);
    SetTimer(ID_TIMER_PROGRESS, kProgressIntervalMs);
    download = InstallerDownload::Create(url, temporaryFolder);
    if (!download->Start()) {
        g_logger.Write("CUpgradeDlg: the download thread cannot be started");
    }
    CenterWindow();
    return TRUE;
}

void CUpgradeDlg::OnTimer(UINT_PTR id)
{
    if (id != ID_TIMER_PROGRESS) {
        SetMsgHandled(FALSE);
        return;
    }
    const int percent = download->Percent();
    ::SendMessageW(progressBar, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    if (download->Outcome() == InstallerDownload::Result::Failed) {
        ShowFailure(kFailed);
    } else if (percent == 100) {
        ShowCompletion();
    }
}

void CUpgradeDlg::ShowStatus(const wchar_t* text)
{
    statusText = text;
    SetDlgItemText(IDC_UPGRADE_STATUS, text);
}

void CUpgradeDlg::ShowCompletion()
{
    KillTimer(ID_TIMER_PROGRESS);
    GetDlgItem(IDCANCEL).ShowWindow(SW_HIDE);
    GetDlgItem(IDOK).ShowWindow(SW_SHOW);
    ShowStatus(kComplete);
}

// "取消" stays (or comes back) as the way out; an error page may have filled
// the bar, which would read as a success.
void CUpgradeDlg::ShowFailure(const wchar_t* text)
{
    KillTimer(ID_TIMER_PROGRESS);
    ::SendMessageW(progressBar, PBM_SETPOS, 0, 0);
    GetDlgItem(IDOK).ShowWindow(SW_HIDE);
    GetDlgItem(IDCANCEL).ShowWindow(SW_SHOW);
    ShowStatus(text);
}

void CUpgradeDlg::OnOK(UINT, int, HWND)
{
    if (!GetDlgItem(IDOK).IsWindowVisible()) {
        return;  // Enter before the download is complete
    }
    // Without a content length "确定" comes while the transfer still runs.
    download->WaitForEnd();
    if (download->Outcome() != InstallerDownload::Result::Complete) {
        ShowFailure(kFailed);
        return;
    }
    filePath = download->FilePath();
    if (!ATL::ShellOpen(m_hWnd, L"open", filePath.c_str(), nullptr, SW_SHOW)) {
        g_logger.Write("CUpgradeDlg: the installer cannot be started");
        ShowFailure(kNotStarted);
        return;
    }
    EndDialog(kStarted);
}

void CUpgradeDlg::OnCancel(UINT, int, HWND)
{
    KillTimer(ID_TIMER_PROGRESS);
    if (download) {
        download->RequestAbort();
        if (!download->WaitForEnd(kCancelWaitMs)) {
            download->LetGo();  // a name lookup or connect still under way
        }
    }
    EndDialog(kCancelled);
}

}  // namespace Dialogs
