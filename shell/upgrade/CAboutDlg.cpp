/*
 * Centres the box on its parent; both closing commands share one handler.
 */
#include "shell/upgrade/CAboutDlg.h"

BOOL CAboutDlg::OnInitDialog(HWND, LPARAM)
{
    CenterWindow(GetParent());
    return TRUE;
}

void CAboutDlg::OnCloseCmd(UINT, int id, HWND)
{
    EndDialog(id);
}
