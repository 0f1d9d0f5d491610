// trade_panels_showcase: one trade panel ("query": history deals,
// "deposit", "withdraw" or "points", from the command line) filling a frame
// the size of the trade window's panel area, talking to the stand-in web
// service with a session of the demo account, for the GUI test to drive and
// photograph. Gives up by itself after two minutes.
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>

#include "networking/CurlTransport.h"
#include "networking/RestApi.h"
#include "tests/networking/StandinControl.h"
#include "tests/trade/HarnessWindow.h"
#include "tests/trade/WebStandinTools.h"
#include "trade/datasource/CHistroyOrderDataSource.h"
#include "trade/panels/CTradeCreditToMallPanel.h"
#include "trade/panels/CTradeQueryByDatePanel.h"
#include "trade/panels/CTradeRechargeDlg.h"
#include "windowlayer/WindowLayer.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 400;
constexpr UINT_PTR kGiveUpTimer = 1;

std::unique_ptr<Views::Trade::CTradePanelBase> CreatePanel(const std::wstring& which, HWND parent)
{
    using namespace Views::Trade;
    if (which == L"deposit") {
        auto panel = std::make_unique<CTradeRechargeDlg<1>>();
        panel->Create(parent);
        return panel;
    }
    if (which == L"withdraw") {
        auto panel = std::make_unique<CTradeRechargeDlg<0>>();
        panel->Create(parent);
        return panel;
    }
    if (which == L"points") {
        auto panel = std::make_unique<CTradeCreditToMallPanel>();
        panel->Create(parent);
        return panel;
    }
    auto panel = std::make_unique<CTradeQueryByDatePanel<DataSource::CHistroyOrderDataSource<1>>>();
    panel->Create(parent);
    return panel;
}

LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kGiveUpTimer) {
        ::DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int)
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    Networking::Testing::StandinControl standin;
    Networking::RestApi client(standin.BaseUrl(), std::make_unique<Networking::CurlTransport>());
    client.SetResultThread(::GetCurrentThreadId());
    if (standin.Running())
        Views::Trade::Testing::SignIn(standin, client);

    HWND frame = Views::Trade::Testing::CreateHarnessFrame(instance, L"Ostrane.TradePanelsShowcase",
                                                           L"Ostrane 交易面板演示", kWidth, kHeight, FrameProcedure);
    ::SetTimer(frame, kGiveUpTimer, 120000, nullptr);

    const std::wstring which = commandLine != nullptr ? commandLine : L"";
    std::unique_ptr<Views::Trade::CTradePanelBase> panel = CreatePanel(which, frame);
    ::ShowWindow(frame, SW_SHOW);
    // As the trade window does when a panel becomes current.
    panel->Refresh();
    panel->Show(SW_SHOW);
    panel->MoveWindow(RECT{0, 0, kWidth, kHeight});

    Views::Trade::Testing::RunMessageLoop(client);
    panel.reset();
    return 0;
}
