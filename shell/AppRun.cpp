#include "shell/AppRun.h"

#include <windows.h>

#include <string>

#include "core/AppProfile.h"
#include "core/Logger.h"
#include "networking/RestApi.h"
#include "shell/CMainDlg.h"
#include "shell/MainWindowRules.h"
#include "ui/DialogPump.h"
#include "windowlayer/WindowBinding.h"
#include "windowlayer/WindowLayer.h"

namespace Shell {
namespace {

// What every modal dialog's pump and every window procedure's guard use;
// the objects are looked up at each call, as they come and go.
void InstallProcessHooks()
{
    Dialogs::DialogPump::SetHandlers(
        [] {
            if (Networking::RestApi* api = Networking::RestApi::Instance())
                api->DispatchResults();
        },
        [] { CMainDlg::PollQuoteConnection(); });
    Dialogs::DialogPump::SetRequestCanceller([](int requestId) {
        if (Networking::RestApi* api = Networking::RestApi::Instance())
            api->CancelRequest(requestId);
    });
    ATL::SetWindowProcErrorHandler([](const char* what) {
        g_logger.Write(std::string("Error in a window procedure: ") + (what ? what : "unknown"));
    });
}

int RunMainWindow(WTL::CMessageLoop& loop, const wchar_t* commandLine)
{
    CMainDlg mainWindow;
    mainWindow.messageLoop = &loop;
    mainWindow.botMode = HasBotSwitch(commandLine);

    HWND window = mainWindow.Create(nullptr);
    int exitCode = 0;
    if (window && ::IsWindow(window)) {
        mainWindow.ShowWindow(SW_SHOW);
        if (mainWindow.botMode)
            mainWindow.ShowWindow(SW_MINIMIZE);
        exitCode = loop.Run();
    } else {
        // A cancelled login destroys the window inside its initialisation
        // and posts WM_QUIT 2; creation then reports failure.
        exitCode = ExitCodeWithoutLoop(TakePostedQuitCode());
    }
    delete CMainDlg::Model::Instance();
    return exitCode;
}

}  // namespace

int Run(WTL::CAppModule& module, const wchar_t* commandLine)
{
    // Both live until the process ends.
    new Utils::CAppProfile();
    InstallProcessHooks();

    WTL::CMessageLoop loop;
    module.AddMessageLoop(&loop);
    const int exitCode = RunMainWindow(loop, commandLine);
    module.RemoveMessageLoop();
    return exitCode;
}

}  // namespace Shell
