// Dialogs::CUpgradeDlg: downloads the installer the version reply names
// into the temporary folder (InstallerDownload, on a thread of its own),
// shows the progress twice a second, and on "确定" starts the downloaded
// file through the shell-open funnel.
//
// Ends with 1 when the installer was started, 2 when the user cancelled.
// "取消" asks the transfer to stop and waits about a second for its thread;
// a thread still running then finishes against the download's shared state.
// A failed download shows "下载失败" and never starts the file.
// No dialog pump: while it is open, quotes and web-service results wait.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "resources/resource.h"
#include "shell/upgrade/InstallerDownload.h"
#include "shell/upgrade/UpgradeIds.h"
#include "windowlayer/WindowLayer.h"

namespace Dialogs {

class CUpgradeDlg : public ATL::CDialogImpl<CUpgradeDlg>, public WTL::CWinDataExchange<CUpgradeDlg> {
public:
    enum { IDD = IDD_UPGRADE };
    static constexpr int kStarted = IDOK;
    static constexpr int kCancelled = IDCANCEL;
    static constexpr UINT_PTR ID_TIMER_PROGRESS = 1;
    static constexpr UINT kProgressIntervalMs = 500;
    static constexpr DWORD kCancelWaitMs = 1000;

    explicit CUpgradeDlg(std::wstring url);
    ~CUpgradeDlg() override;

    HWND progressBar = nullptr;
    std::wstring url;
    std::wstring filePath;
    std::wstring statusText;
    // Where the installer goes; the user's temporary folder unless a test
    // sets another before the dialog runs.
    std::wstring temporaryFolder;
    // The transfer's state (percentage, result, path), shared with its
    // thread; null until the dialog starts.
    std::shared_ptr<InstallerDownload> download;

    BEGIN_MSG_MAP(CUpgradeDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        MSG_WM_TIMER(OnTimer)
        COMMAND_ID_HANDLER_EX(IDOK, OnOK)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnCancel)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CUpgradeDlg)
        DDX_CONTROL_HANDLE(IDC_UPGRADE_PROGRESS, progressBar)
        DDX_TEXT(IDC_UPGRADE_STATUS, statusText)
    END_DDX_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnTimer(UINT_PTR id);
    void OnOK(UINT code, int id, HWND control);
    void OnCancel(UINT code, int id, HWND control);

    void ShowStatus(const wchar_t* text);
    void ShowCompletion();
    void ShowFailure(const wchar_t* text);
};

}  // namespace Dialogs
