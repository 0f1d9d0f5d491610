// login_showcase: the login dialog as a program of its own, for the GUI
// bench to look at and drive from outside. The web service is the stand-in
// whose port is in OSTRANE_STANDIN_WEBSERVICE_PORT; the remembered accounts
// live in the data folder given as the first argument. Exits with the
// dialog's end code (1, 1007 or 2); a second argument names a file that
// then receives the session stored by a login.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "core/AppProfile.h"
#include "foundation/TextConversion.h"
#include "networking/CurlTransport.h"
#include "networking/RestApi.h"
#include "shell/login/CLoginDlg.h"
#include "shell/login/LoginSession.h"
#include "ui/DialogPump.h"
#include "windowlayer/WindowLayer.h"

namespace {

class FileSession : public Dialogs::LoginSession {
public:
    explicit FileSession(std::wstring path) : path_(std::move(path)) {}
    void SetLoginAccount(const std::wstring&) override {}
    void StoreSession(const std::wstring& account, const std::wstring& oauthToken,
                      const std::wstring& refreshToken) override
    {
        if (path_.empty()) return;
        std::ofstream out(pando::Utility::WideToAnsi(path_), std::ios::binary);
        out << pando::Utility::WideToUtf8(account) << "\n" << (oauthToken.empty() ? "no token" : "token") << "\n"
            << (refreshToken.empty() ? "no refresh token" : "refresh token") << "\n";
    }

private:
    std::wstring path_;
};

std::wstring BaseUrl()
{
    const char* port = std::getenv("OSTRANE_STANDIN_WEBSERVICE_PORT");
    return L"http://127.0.0.1:" + std::to_wstring(port != nullptr ? std::atoi(port) : 9);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    WTL::CAppModule module;
    module.Init(instance);

    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    std::string dataFolder = argc > 1 ? pando::Utility::WideToAnsi(argv[1]) : std::string(".\\");
    if (!dataFolder.empty() && dataFolder.back() != '\\') dataFolder += '\\';
    FileSession session(argc > 2 ? argv[2] : L"");
    ::LocalFree(argv);

    Utils::CAppProfile profile(dataFolder);
    Networking::RestApi client(BaseUrl(), std::make_unique<Networking::CurlTransport>());
    client.SetResultThread(::GetCurrentThreadId());
    Dialogs::DialogPump::SetHandlers([&] { client.DispatchResults(); }, nullptr);
    Dialogs::DialogPump::SetRequestCanceller([&](int id) { client.CancelRequest(id); });

    int result = 0;
    {
        Dialogs::CLoginDlg dialog(client, session, profile);
        result = static_cast<int>(dialog.DoModal(nullptr));
    }
    module.Term();
    return result;
}
