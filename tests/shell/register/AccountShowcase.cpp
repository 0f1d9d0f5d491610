// account_showcase: the registration dialog ("register") or the risk notice
// ("risk DATAFOLDER") as a program of their own, for the GUI bench to look at
// and drive from outside; nothing in the program opens them. The web service
// is the stand-in whose port is in OSTRANE_STANDIN_WEBSERVICE_PORT. Exits
// with the dialog's end code.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/IniFile.h"
#include "foundation/TextConversion.h"
#include "networking/CurlTransport.h"
#include "networking/RestApi.h"
#include "shell/login/LoginSession.h"
#include "shell/register/CRegisterStep1Dialog.h"
#include "shell/risk/CRiskMessageDlg.h"
#include "ui/DialogPump.h"
#include "windowlayer/WindowLayer.h"

namespace {

class NoSession : public Dialogs::LoginSession {
public:
    void SetLoginAccount(const std::wstring&) override {}
    void StoreSession(const std::wstring&, const std::wstring&, const std::wstring&) override {}
};

std::wstring BaseUrl()
{
    const char* port = std::getenv("OSTRANE_STANDIN_WEBSERVICE_PORT");
    return L"http://127.0.0.1:" + std::to_wstring(port != nullptr ? std::atoi(port) : 9);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_LINK_CLASS};
    ::InitCommonControlsEx(&controls);
    WTL::CAppModule module;
    module.Init(instance);

    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    const std::wstring which = argc > 1 ? argv[1] : L"register";
    std::string dataFolder = argc > 2 ? pando::Utility::WideToAnsi(argv[2]) : std::string(".");
    ::LocalFree(argv);

    Networking::RestApi client(BaseUrl(), std::make_unique<Networking::CurlTransport>());
    client.SetResultThread(::GetCurrentThreadId());
    Dialogs::DialogPump::SetHandlers([&] { client.DispatchResults(); }, nullptr);
    Dialogs::DialogPump::SetRequestCanceller([&](int id) { client.CancelRequest(id); });

    int result = 0;
    if (which == L"risk") {
        Utils::CIniFile settings(dataFolder + "\\config");
        settings.Load();
        Dialogs::CRiskMessageDlg dialog(settings);
        result = static_cast<int>(dialog.DoModal(nullptr));
    } else {
        NoSession session;
        Dialogs::CRegisterStep1Dialog dialog(client, session);
        result = static_cast<int>(dialog.DoModal(nullptr));
    }
    module.Term();
    return result;
}
