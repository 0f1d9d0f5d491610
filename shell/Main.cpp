// Entry point of the client.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "shell/AppRun.h"
#include "windowlayer/WindowLayer.h"

// Starts COM and the common controls, brackets Shell::Run with the module's Init and Term, and
// returns its exit code once the tear-down is done.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    ::CoInitialize(nullptr);
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);

    WTL::CAppModule module;
    module.Init(instance);
    const int exitCode = Shell::Run(module, commandLine);
    module.Term();
    ::CoUninitialize();
    return exitCode;
}
