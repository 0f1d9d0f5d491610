/*
 * Prepares an OPENFILENAMEW whose output pointers lead to the object's own buffers, then runs the
 * common dialog.
 */
#include "windowlayer/CFileDialog.h"

#include <cwchar>

#include "windowlayer/ModalRuns.h"

namespace WTL {

CFileDialog::CFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension, const wchar_t* fileName, DWORD flags,
                         const wchar_t* filter, HWND parent)
    : m_bOpenFileDialog(openFileDialog != FALSE)
{
    // The buffer starts zeroed and at most 259 characters are copied, so the last element stays
    // the terminator.
    if (fileName != nullptr) {
        std::wcsncpy(m_szFileName, fileName, MAX_PATH - 1);
    }
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = parent;
    m_ofn.lpstrFilter = filter;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    m_ofn.lpstrDefExt = defaultExtension;
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
}

INT_PTR CFileDialog::DoModal(HWND parent)
{
    // An owner given to the constructor wins over this argument.
    if (m_ofn.hwndOwner == nullptr) {
        m_ofn.hwndOwner = parent;
    }
    if (const std::optional<INT_PTR> answer =
            ATL::AskModalRunHandler(ATL::ModalRunRequest{m_ofn.hwndOwner, 0, "WTL::CFileDialog", this})) {
        return *answer;
    }
    const BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    // A zero return means either a cancel or an error, and both become IDCANCEL.
    return chosen ? IDOK : IDCANCEL;
}

}  // namespace WTL
