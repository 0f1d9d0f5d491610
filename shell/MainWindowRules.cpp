/*
 * Answers the main window's questions from plain values: version texts become three-part numbers
 * that are compared, and a client size is cut into bands stacked from top to bottom. The functions
 * keep no state between calls. TakePostedQuitCode is the one that touches the system, by taking a
 * message off the calling thread's queue, and its result has the form ExitCodeWithoutLoop expects.
 */
#include "shell/MainWindowRules.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "core/StringUtils.h"

namespace Shell {
namespace {

const VersionNumber kVersionWhenUnknown{1, 0, 5};

int PartAsNumber(const std::vector<std::wstring>& parts, std::size_t index)
{
    return index < parts.size() ? Utils::WideStringToInt(parts[index]) : 0;
}

}  // namespace

VersionNumber ParseVersion(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> parts;
    Utils::SplitStringW(parts, text, std::wstring(1, separator));
    return {PartAsNumber(parts, 0), PartAsNumber(parts, 1), PartAsNumber(parts, 2)};
}

VersionNumber RunningVersion(const std::wstring& productVersion)
{
    if (productVersion.empty()) {
        return kVersionWhenUnknown;
    }
    // Split at dots, "2,0,7,31" would be a single part and read as 2.0.0, which is below a minimum
    // of 2.0.1.
    const wchar_t separator = productVersion.find(L',') != std::wstring::npos ? L',' : L'.';
    return ParseVersion(productVersion, separator);
}

UpgradeOffer DecideUpgrade(const std::wstring& productVersion, const std::wstring& minVersion,
                           const std::wstring& latestVersion)
{
    const VersionNumber running = RunningVersion(productVersion);
    // The minimum is tested first because a version below both must be forced. Equality passes:
    // running 2.0.7 with minimum 2.0.7 and latest 2.1.0 gives Optional. An empty minimum reads as
    // 0.0.0 and forces nobody.
    if (running < ParseVersion(minVersion, L'.')) {
        return UpgradeOffer::Forced;
    }
    if (running < ParseVersion(latestVersion, L'.')) {
        return UpgradeOffer::Optional;
    }
    return UpgradeOffer::None;
}

MainWindowLayout ComputeMainWindowLayout(int cx, int cy, bool toolBarVisible, bool tradeWindowShown)
{
    MainWindowLayout layout;
    layout.titleBar = {0, 0, cx, kTitleBarHeight};
    int top = kTitleBarHeight;
    int extra = 0;
    if (toolBarVisible) {
        layout.toolBar = LayoutRect{0, kTitleBarHeight, cx, kToolBarBottom};
        top = kToolBarBottom;
        extra = kToolBarBottom - kTitleBarHeight;
    }
    const int statusTop = cy - kStatusBarHeight;
    if (tradeWindowShown) {
        // With cy 800 and the tool bar shown, top is 100 and extra 70, so the stack ends at 420
        // and the trade window fills 420 to 770. With cy 300 the sum is -80, and the clamp to top
        // leaves an empty stack.
        const int stackBottom = std::max(cy - kTradeWindowReserve + top + extra, top);
        layout.pageStack = {0, top, cx, stackBottom};
        layout.tradeWindow = {0, stackBottom, cx, std::max(statusTop, stackBottom)};
    } else {
        const int stackTop = kTitleBarHeight + extra;
        layout.pageStack = {0, stackTop, cx, std::max(statusTop, stackTop)};
        layout.tradeWindow = {0, statusTop, cx, statusTop};
    }
    layout.statusBar = {0, statusTop, cx, cy};
    return layout;
}

LayoutRect MainWindowRectOnDesktop(const LayoutRect& desktop)
{
    return {desktop.left, desktop.top, desktop.right, desktop.bottom - kDesktopBottomMargin};
}

HitZone ClassifyHit(int x, int y, const LayoutRect& titleBar, const LayoutRect& statusBar)
{
    if (titleBar.Contains(x, y)) {
        return HitZone::Caption;
    }
    const LayoutRect growBox{statusBar.right - kGrowBoxWidth, statusBar.top, statusBar.right, statusBar.bottom};
    if (statusBar.Contains(x, y) && growBox.Contains(x, y)) {
        return HitZone::GrowBox;
    }
    return HitZone::Client;
}

bool HasBotSwitch(const wchar_t* commandLine)
{
    return commandLine != nullptr && std::wcsstr(commandLine, L"/bot") != nullptr;
}

bool TradeWindowFlagAfterShow(bool previous, bool requested, bool sessionHeld)
{
    // Hiding clears the flag whether or not a session is held.
    return requested && !sessionHeld ? previous : requested;
}

int ExitCodeWithoutLoop(std::optional<int> postedQuitCode)
{
    return postedQuitCode.value_or(0);
}

std::optional<int> TakePostedQuitCode()
{
    MSG message{};
    // The filter admits only WM_QUIT, so the thread's other messages stay queued.
    if (::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        return static_cast<int>(message.wParam);
    }
    return std::nullopt;
}

}  // namespace Shell
