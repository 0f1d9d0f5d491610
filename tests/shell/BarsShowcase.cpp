// bars_showcase: the title bar, tool bar and status bar hosted in a frame the
// size of a small main window, with sample market figures and notices, for
// the GUI test to look at. Ends with 1 when the title bar's close button is
// pressed; gives up by itself after a minute.
#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <list>

#include "core/AppProfile.h"
#include "networking/ResultCodes.h"
#include "shell/bars/CStatusBarDlg.h"
#include "shell/bars/CTitleBarDlg.h"
#include "shell/bars/CToolBarDlg.h"
#include "windowlayer/WindowLayer.h"

namespace {

// Runs the real bars inside a popup frame that acts as the owner of them all. wWinMain prepares
// the common controls, the module and a profile, then creates the frame, whose OnCreate builds the
// bars and whose OnSize places them. Most owner calls do nothing or give a fixed answer; showing
// the tool bar, closing, the mall token and the notices have a real effect. Destroying the frame
// posts its exit code, which ends the message loop and becomes the result of the process.
constexpr int kWidth = 1280;
constexpr int kHeight = 300;
// A COLORREF holds blue, green and red from the high byte down: this is red 0x16, green 0x1C, blue
// 0x21.
constexpr COLORREF kPageColour = 0x211C16;
constexpr UINT_PTR kNoticesTimer = 1;
constexpr UINT_PTR kGiveUpTimer = 2;

class ShowcaseFrame : public ATL::CWindowImpl<ShowcaseFrame, ATL::CWindow, ATL::CFrameWinTraits>,
                      public Views::Bars::TitleBarOwner,
                      public Views::Bars::ToolBarOwner,
                      public Views::Bars::StatusBarOwner {
public:
    // The -1 gives the window class no background brush, so the page colour comes from
    // OnEraseBkgnd alone.
    DECLARE_WND_CLASS_EX(L"Ostrane.BarsShowcase", CS_HREDRAW | CS_VREDRAW, -1)

    int exitCode = 3;

    BEGIN_MSG_MAP(ShowcaseFrame)
        MSG_WM_CREATE(OnCreate)
        MSG_WM_SIZE(OnSize)
        MSG_WM_ERASEBKGND(OnEraseBkgnd)
        MSG_WM_TIMER(OnTimer)
        MSG_WM_DESTROY(OnDestroy)
    END_MSG_MAP()

    // ---- TitleBarOwner
    void ToggleTradeWindow() override {}
    // Only visibility changes: the strip from 30 to 100 stays reserved for the tool bar while it
    // is hidden.
    void ShowToolBar(bool show) override { toolBar_.ShowWindow(show ? SW_SHOW : SW_HIDE); }
    void DisconnectQuoteServer() override {}
    void CloseDialog(int code) override
    {
        // The code must be set before DestroyWindow, which sends WM_DESTROY at once; OnDestroy
        // reads it there.
        exitCode = code;
        DestroyWindow();
    }
    bool HasWebSession() override { return true; }
    bool EnsureLogin() override { return true; }
    int RequestMallToken(MallTokenCallback callback) override
    {
        // Answers inside the call, so the caller has its token before it has the request number.
        callback(RESCODE_SUCCESS, L"", L"showcase");
        return 1;
    }

    // ---- ToolBarOwner
    unsigned PageCount() override { return 1; }
    void PopAndDeleteTopPage() override {}
    bool HasChartWindow() override { return false; }
    bool ChartWindowGoBack() override { return false; }
    void SetChartKLinePeriod(int) override {}
    void SwitchChartPage(Views::Bars::ChartPage) override {}
    void RepaintChartWindow() override {}
    bool HasQuotesBoard() override { return false; }
    void SelectHomeCategory() override {}
    void ShowCustomCategory() override {}
    void OpenSelectedCommodity(Views::Bars::ChartPage) override {}
    void RepaintQuotesBoard() override {}
    void QuickBuy(double) override {}
    void QuickSell(double) override {}

    // ---- StatusBarOwner: the reply comes later, as from the web service
    int RequestNotices(NoticesCallback callback) override
    {
        notices_ = std::move(callback);
        // The callback is stored before the timer starts, because OnTimer calls it without
        // checking that it is set.
        SetTimer(kNoticesTimer, 300);
        return 1;
    }
    // 1700000000 is 22:13:20 UTC. Taking off 22 hours gives 00:13:20, and adding 10 hours and 1800
    // seconds gives 10:43:20. The value is constant, so the clock shows the same time in every
    // run.
    int64_t ServerTimeSeconds() override { return 1700000000 - 22 * 3600 + 10 * 3600 + 1800; }  // 10:43:20

private:
    LRESULT OnCreate(LPCREATESTRUCT)
    {
        // The owners go in before the windows are created, since the status bar requests its
        // notices during creation.
        titleBar_.SetOwner(this);
        toolBar_.SetOwner(this);
        statusBar_.SetOwner(this);
        for (HWND bar : {titleBar_.Create(m_hWnd), toolBar_.Create(m_hWnd), statusBar_.Create(m_hWnd)})
            ::ShowWindow(bar, SW_SHOW);
        titleBar_.hostWindow = m_hWnd;
        toolBar_.hostWindow = m_hWnd;
        statusBar_.hostWindow = m_hWnd;
        toolBar_.EnableBackButton(false);
        toolBar_.EnableCommodityButtons(true);
        statusBar_.SetTurnover(2490284, 33748.09);
        SetTimer(kGiveUpTimer, 60000);
        return 0;
    }

    void OnSize(UINT, WTL::CSize size)
    {
        // The title bar takes 0 to 30, the tool bar 30 to 100 and the status bar the last 30. In a
        // client area 300 high, the page colour shows from 100 to 270.
        titleBar_.MoveWindow(0, 0, size.cx, 30);
        toolBar_.MoveWindow(0, 30, size.cx, 70);
        statusBar_.MoveWindow(0, size.cy - 30, size.cx, 30);
    }

    BOOL OnEraseBkgnd(HDC dc)
    {
        RECT client{};
        GetClientRect(&client);
        HBRUSH brush = ::CreateSolidBrush(kPageColour);
        ::FillRect(dc, &client, brush);
        ::DeleteObject(brush);
        // TRUE tells Windows that the background is done, so it does not erase it again.
        return TRUE;
    }

    void OnTimer(UINT_PTR id)
    {
        if (id == kNoticesTimer) {
            // A window timer repeats until it is killed; without this the notices would be
            // delivered every 300 ms.
            KillTimer(kNoticesTimer);
            notices_(RESCODE_SUCCESS, L"",
                     {{L"关于新品“青花缠枝莲纹梅瓶”上市的公告", L"http://127.0.0.1:9/notice/1"},
                      {L"春节休市安排通知", L"http://127.0.0.1:9/notice/2"},
                      {L"关于调整交易手续费的公告", L"http://127.0.0.1:9/notice/3"}});
        } else if (id == kGiveUpTimer) {
            // exitCode is untouched on this path, so the process ends with the initial 3 and a
            // timeout can be told from a pressed close button.
            DestroyWindow();
        }
    }

    void OnDestroy() { ::PostQuitMessage(exitCode); }

    Views::Bars::CTitleBarDlg titleBar_;
    Views::Bars::CToolBarDlg toolBar_;
    Views::Bars::CStatusBarDlg statusBar_;
    NoticesCallback notices_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    WTL::CAppModule module;
    module.Init(instance);
    // The version label reads the profile; its data folder is a scratch one.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ostrane-bars-showcase";
    // The folder is created before the profile that is pointed at it; the profile is declared
    // before the frame and so outlives it.
    std::filesystem::create_directories(folder);
    Utils::CAppProfile profile(folder.string() + "\\");
    ShowcaseFrame frame;
    const RECT rect{40, 40, 40 + kWidth, 40 + kHeight};
    // WS_POPUP leaves out caption and border, so the client area is the whole rectangle.
    // WS_CLIPCHILDREN keeps the frame's erasing from painting over the bars.
    frame.Create(nullptr, rect, L"Ostrane 工具条演示", WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE);
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error, and both end the loop.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    module.Term();
    // WM_QUIT carries the code given to PostQuitMessage in wParam.
    return static_cast<int>(message.wParam);
}
