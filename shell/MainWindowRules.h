// The main window's rules that need no window: the version check, where its
// children go, the command line's "/bot", the trade-window flag, hit zones
// and the program's exit code. CMainDlg calls these; tests call them with
// plain data.
#pragma once

#include <compare>
#include <optional>
#include <string>

#include "shell/LayoutRect.h"

namespace Shell {

// ---- version check

struct VersionNumber {
    int major = 0;
    int minor = 0;
    int third = 0;
    auto operator<=>(const VersionNumber&) const = default;
};

// Parts 0, 1 and 2 between the separators, each read as a decimal integer
// (leading digits; a part that is missing or not a number reads as 0). A
// fourth part is ignored.
VersionNumber ParseVersion(const std::wstring& text, wchar_t separator);

// The running version from the profile's product version text: 1.0.5 when
// it is empty, split at "," when it holds one ("2,0,7,31"), else at ".".
VersionNumber RunningVersion(const std::wstring& productVersion);

enum class UpgradeOffer { None, Optional, Forced };

// Forced below the minimum, optional below the latest, else none.
UpgradeOffer DecideUpgrade(const std::wstring& productVersion, const std::wstring& minVersion,
                           const std::wstring& latestVersion);

// ---- layout


constexpr int kTitleBarHeight = 30;
constexpr int kToolBarBottom = 100;
constexpr int kStatusBarHeight = 30;
constexpr int kTradeWindowReserve = 550;
constexpr int kDesktopBottomMargin = 40;
constexpr int kGrowBoxWidth = 10;

// Where the placeholders of a client area of cx by cy go. The tool bar's
// placeholder is moved only while the tool bar is shown. A hidden trade
// window has zero height at cy - 30. In a client area too low for the
// stack and the trade window, neither gets a negative height.
struct MainWindowLayout {
    LayoutRect titleBar;
    std::optional<LayoutRect> toolBar;
    LayoutRect pageStack;
    LayoutRect tradeWindow;
    LayoutRect statusBar;
};
MainWindowLayout ComputeMainWindowLayout(int cx, int cy, bool toolBarVisible, bool tradeWindowShown);

// The main window's rectangle: the desktop less 40 pixels at the bottom.
LayoutRect MainWindowRectOnDesktop(const LayoutRect& desktop);

// What a point of the main window (all in screen coordinates) does: the
// title bar drags the window, the rightmost 10 pixels of the status bar size
// it, the rest is client area.
enum class HitZone { Caption, GrowBox, Client };
HitZone ClassifyHit(int x, int y, const LayoutRect& titleBar, const LayoutRect& statusBar);

// ---- start-up and closing

// "/bot" anywhere in the command line (case-sensitive); false for none.
bool HasBotSwitch(const wchar_t* commandLine);

// CMainDlg::tradeWindowShown after ShowTradeWindow(requested): showing
// without a session keeps the flag it had.
bool TradeWindowFlagAfterShow(bool previous, bool requested, bool sessionHeld);

// The exit code when the main dialog did not come up (creation failed, or
// the dialog was closed inside its own initialisation, as a cancelled login
// closes it after posting WM_QUIT 2): the posted quit code, else 0. With a
// main window the code is the one that ended the message loop.
int ExitCodeWithoutLoop(std::optional<int> postedQuitCode);

// Removes a WM_QUIT posted to the calling thread and returns its code.
std::optional<int> TakePostedQuitCode();

}  // namespace Shell
