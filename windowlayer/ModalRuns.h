// Every modal run of a dialog (CDialogImpl::DoModal, CFileDialog::DoModal)
// first asks the modal-run handler. A test installs one to record which
// dialog would run and to answer its end code without showing it; a handler
// that answers std::nullopt lets the dialog run for real.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "windowlayer/ScopedHandler.h"

namespace ATL {

struct ModalRunRequest {
    HWND owner = nullptr;
    UINT templateId = 0;             // dialog template, 0 for common dialogs
    const char* className = "";      // typeid name of the dialog class
    void* dialog = nullptr;          // the dialog object, for tests that fill it
};

using ModalRunHandler = std::function<std::optional<INT_PTR>(const ModalRunRequest&)>;

// The answer of the installed handler, or nothing when the dialog is to run.
std::optional<INT_PTR> AskModalRunHandler(const ModalRunRequest& request);

ModalRunHandler SetModalRunHandler(ModalRunHandler handler);

using ScopedModalRunHandler = ScopedHandler<ModalRunHandler, &SetModalRunHandler>;

}  // namespace ATL
