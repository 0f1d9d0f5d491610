// CAboutDlg: the product's About box (template IDD_ABOUTBOX). Ends with the
// id of the button that closed it (1, or 2 for Esc).
#pragma once

#include <windows.h>

#include "resources/resource.h"
#include "windowlayer/WindowLayer.h"

class CAboutDlg : public ATL::CDialogImpl<CAboutDlg> {
public:
    enum { IDD = IDD_ABOUTBOX };

    BEGIN_MSG_MAP(CAboutDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDOK, OnCloseCmd)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnCloseCmd)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnCloseCmd(UINT code, int id, HWND control);
};
