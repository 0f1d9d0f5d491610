// WTL::CFileDialog: the file-open (or save) common dialog. The filter is a
// double-NUL-terminated list of description and pattern pairs. DoModal goes
// through the modal-run handler like every dialog; on IDOK the chosen path is
// in m_szFileName.
#pragma once

#include <windows.h>

#include <commdlg.h>

namespace WTL {

class CFileDialog {
public:
    OPENFILENAMEW m_ofn{};
    wchar_t m_szFileName[MAX_PATH] = {};
    wchar_t m_szFileTitle[MAX_PATH] = {};
    bool m_bOpenFileDialog;

    explicit CFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension = nullptr,
                         const wchar_t* fileName = nullptr, DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         const wchar_t* filter = nullptr, HWND parent = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    INT_PTR DoModal(HWND parent = ::GetActiveWindow());
};

}  // namespace WTL
