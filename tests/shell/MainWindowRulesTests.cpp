// The main window's pure rules: version check, layout, hit zones, "/bot",
// the trade-window flag and the exit code.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "shell/MainWindowRules.h"

namespace Shell {

// Found by gtest through the type's namespace.
std::ostream& operator<<(std::ostream& out, const LayoutRect& rect)
{
    return out << "(" << rect.left << ", " << rect.top << ")-(" << rect.right << ", " << rect.bottom << ")";
}

namespace {

// ---- versions

struct ParseCase {
    const wchar_t* text;
    wchar_t separator;
    VersionNumber expected;
};

// Turns wide text into plain characters for failure messages. A character of 128 or above becomes
// '?', and null gives an empty string, so a case with a null pointer can still be printed.
std::string Narrow(const wchar_t* text)
{
    std::string narrow;
    for (; text != nullptr && *text != 0; ++text) narrow += *text < 128 ? static_cast<char>(*text) : '?';
    return narrow;
}

// gtest finds this overload by argument-dependent lookup. Without it a failing case would be shown
// as the raw bytes of the struct, pointers included.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << '"' << Narrow(c.text) << '"'; }

class VersionParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(VersionParsing, ReadsThreePartsAndZeroForWhatIsMissingOrNotANumber)
{
    const ParseCase& c = GetParam();
    const VersionNumber parsed = ParseVersion(c.text, c.separator);
    // The three parts are written out by hand, so a mismatch shows which part was read wrongly.
    EXPECT_EQ(parsed, c.expected) << "got " << parsed.major << "." << parsed.minor << "." << parsed.third;
}

INSTANTIATE_TEST_SUITE_P(Texts, VersionParsing,
                         ::testing::Values(ParseCase{L"2.0.7", L'.', {2, 0, 7}},
                                           ParseCase{L"2.0.7.31", L'.', {2, 0, 7}},
                                           ParseCase{L"2,0,7,31", L',', {2, 0, 7}},
                                           ParseCase{L"2.0.10", L'.', {2, 0, 10}},
                                           ParseCase{L"2.1", L'.', {2, 1, 0}},
                                           ParseCase{L"3", L'.', {3, 0, 0}},
                                           ParseCase{L"", L'.', {0, 0, 0}},
                                           ParseCase{L"...", L'.', {0, 0, 0}},
                                           ParseCase{L"2.x.7", L'.', {2, 0, 7}},
                                           ParseCase{L"v2.0.7", L'.', {0, 0, 7}},
                                           ParseCase{L"2.0.7beta", L'.', {2, 0, 7}},
                                           ParseCase{L"2.0.99999999999999", L'.', {2, 0, 2147483647}}));

// No separator is passed along with the texts. The rows with "2,0,7,31" therefore also require
// DecideUpgrade to cope with commas in the running version while the other two texts use dots.
struct UpgradeCase {
    const wchar_t* running;
    const wchar_t* minimum;
    const wchar_t* latest;
    UpgradeOffer expected;
};

void PrintTo(const UpgradeCase& c, std::ostream* out)
{
    *out << '"' << Narrow(c.running) << "\" min \"" << Narrow(c.minimum) << "\" latest \"" << Narrow(c.latest) << '"';
}

class UpgradeDecision : public ::testing::TestWithParam<UpgradeCase> {};

TEST_P(UpgradeDecision, ComparesPartByPartAsIntegers)
{
    const UpgradeCase& c = GetParam();
    EXPECT_EQ(DecideUpgrade(c.running, c.minimum, c.latest), c.expected)
        << "running " << Narrow(c.running);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, UpgradeDecision,
    ::testing::Values(UpgradeCase{L"2.0.7.31", L"2.0.8", L"2.0.8", UpgradeOffer::Forced},
                      UpgradeCase{L"2.0.7.31", L"2.0.7", L"2.1.0", UpgradeOffer::Optional},
                      UpgradeCase{L"2.0.7.31", L"2.0.7", L"2.0.7", UpgradeOffer::None},
                      UpgradeCase{L"2.0.7.31", L"1.9.9", L"2.0.10", UpgradeOffer::Optional},
                      UpgradeCase{L"2,0,7,31", L"2.0.8", L"2.0.8", UpgradeOffer::Forced},
                      UpgradeCase{L"2,0,7,31", L"2.0.7", L"2.0.7", UpgradeOffer::None},
                      // An unknown running version counts as 1.0.5.
                      UpgradeCase{L"", L"1.0.5", L"1.0.6", UpgradeOffer::Optional},
                      UpgradeCase{L"", L"1.0.6", L"1.0.6", UpgradeOffer::Forced},
                      UpgradeCase{L"", L"1.0.5", L"1.0.5", UpgradeOffer::None},
                      // The major part outweighs the others.
                      UpgradeCase{L"3.0.0", L"2.9.99", L"2.99.99", UpgradeOffer::None},
                      // Short or broken server texts: missing parts are 0.
                      UpgradeCase{L"2.0.7", L"2.1", L"2.1", UpgradeOffer::Forced},
                      UpgradeCase{L"2.0.7", L"2", L"", UpgradeOffer::None},
                      UpgradeCase{L"2.0.7", L"", L"abc", UpgradeOffer::None},
                      UpgradeCase{L"2.0.0", L"2", L"2.0.x", UpgradeOffer::None}));

// ---- layout

struct LayoutCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and made of
    // letters, digits or underscores, as gtest demands.
    const char* name;
    int cx;
    int cy;
    bool toolBar;
    bool trade;
    // Only these two areas are listed per case. The test works out the title, tool and status bars
    // from cx and cy, because their heights are fixed.
    LayoutRect stack;
    LayoutRect tradeWindow;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class MainLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(MainLayout, PlacesTheStackAndTradeWindowBetweenTheBars)
{
    const LayoutCase& c = GetParam();
    const MainWindowLayout layout = ComputeMainWindowLayout(c.cx, c.cy, c.toolBar, c.trade);
    EXPECT_EQ(layout.titleBar, (LayoutRect{0, 0, c.cx, 30}));
    EXPECT_EQ(layout.statusBar, (LayoutRect{0, c.cy - 30, c.cx, c.cy}));
    // The tool bar's rectangle is an optional: when the bar is off there must be no rectangle at
    // all, not an empty one. The check below may only dereference it when it is there.
    EXPECT_EQ(layout.toolBar.has_value(), c.toolBar);
    if (layout.toolBar) {
        EXPECT_EQ(*layout.toolBar, (LayoutRect{0, 30, c.cx, 100}));
    }
    EXPECT_EQ(layout.pageStack, c.stack);
    EXPECT_EQ(layout.tradeWindow, c.tradeWindow);
    // Holds for a client area of 0 x 0 too: an area that has no room gets height 0, not a negative
    // one.
    EXPECT_GE(layout.pageStack.Height(), 0);
    EXPECT_GE(layout.tradeWindow.Height(), 0);
}

// The trade window is placed upwards from the status bar and the stack gets the rest. At 1000 x
// 900 the status bar starts at 870, so the trade window starts at 870 - 350 = 520 and the stack
// fills 100 to 520. At a height of 400 that start would be 370 - 350 = 20, above the tool bar's
// lower edge, so it is held at 100 and the trade window keeps only 270.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainLayout,
    ::testing::Values(
        LayoutCase{"ToolBarAndTradeWindow", 1000, 900, true, true, {0, 100, 1000, 520}, {0, 520, 1000, 870}},
        LayoutCase{"TradeWindowWithoutToolBar", 1000, 900, false, true, {0, 30, 1000, 380}, {0, 380, 1000, 870}},
        LayoutCase{"ToolBarWithoutTradeWindow", 1000, 900, true, false, {0, 100, 1000, 870}, {0, 870, 1000, 870}},
        LayoutCase{"NeitherToolBarNorTradeWindow", 1000, 900, false, false, {0, 30, 1000, 870}, {0, 870, 1000, 870}},
        LayoutCase{"FullHdLessTheTaskbarStrip", 1920, 1040, true, true, {0, 100, 1920, 660}, {0, 660, 1920, 1010}},
        // Too low for both: the stack shrinks to nothing, never below it.
        LayoutCase{"TooLowForTheTradeWindow", 800, 400, true, true, {0, 100, 800, 100}, {0, 100, 800, 370}},
        LayoutCase{"Minimised", 0, 0, true, true, {0, 100, 0, 100}, {0, 100, 0, 100}},
        LayoutCase{"MinimisedWithoutTradeWindow", 0, 0, true, false, {0, 100, 0, 100}, {0, -30, 0, -30}}),
    [](const auto& info) { return std::string(info.param.name); });

// The lowest height tried still has room: at 700 the status bar starts at 670, which leaves a
// start of 320 with the tool bar and 180 without it, both below the bars on top. Lower windows
// shorten the trade window, as the cases above show.
TEST(MainLayout, TheTradeWindowIs350HighWithTheToolBarAnd490WithoutIt)
{
    for (const int cy : {700, 900, 1200}) {
        EXPECT_EQ(ComputeMainWindowLayout(1000, cy, true, true).tradeWindow.Height(), 350) << cy;
        EXPECT_EQ(ComputeMainWindowLayout(1000, cy, false, true).tradeWindow.Height(), 490) << cy;
    }
}

// Only the bottom edge moves: 1080 - 40 = 1040 and 1034 - 40 = 994. The second desktop has a
// negative left edge and a top of 10, so the other edges must be passed through and not taken as
// 0.
TEST(MainLayout, TheWindowTakesTheDesktopLessFortyPixelsAtTheBottom)
{
    EXPECT_EQ(MainWindowRectOnDesktop({0, 0, 1920, 1080}), (LayoutRect{0, 0, 1920, 1040}));
    EXPECT_EQ(MainWindowRectOnDesktop({-1280, 10, 0, 1034}), (LayoutRect{-1280, 10, 0, 994}));
}

// ---- hit zones

struct HitCase {
    // In the same coordinates as the two bars handed to ClassifyHit. The window there does not
    // start at 0, so a mix-up of window and screen coordinates would show.
    int x;
    int y;
    HitZone expected;
};

void PrintTo(const HitCase& c, std::ostream* out) { *out << "(" << c.x << ", " << c.y << ")"; }

class MainHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(MainHitTest, TitleBarDragsAndTheStatusBarsRightEdgeSizes)
{
    // A window at (100, 50) of 1000 x 900: title bar on top, status bar at the bottom.
    const LayoutRect title{100, 50, 1100, 80};
    const LayoutRect status{100, 920, 1100, 950};
    const HitCase& c = GetParam();
    EXPECT_EQ(ClassifyHit(c.x, c.y, title, status), c.expected) << c.x << ", " << c.y;
}

// Right and bottom edges lie outside a rectangle: y = 79 is the title bar's last row and 80 is
// already client area. The grow box is the last 10 pixels of the status bar, x from 1090 to 1099
// over its full height, so 1089 and 1100 both miss it.
INSTANTIATE_TEST_SUITE_P(Points, MainHitTest,
                         ::testing::Values(HitCase{100, 50, HitZone::Caption}, HitCase{1099, 79, HitZone::Caption},
                                           HitCase{600, 80, HitZone::Client}, HitCase{1095, 500, HitZone::Client},
                                           HitCase{1089, 930, HitZone::Client}, HitCase{1090, 920, HitZone::GrowBox},
                                           HitCase{1099, 949, HitZone::GrowBox}, HitCase{1100, 930, HitZone::Client},
                                           HitCase{1095, 950, HitZone::Client}));

// ---- start-up and closing

struct BotCase {
    const wchar_t* commandLine;
    bool expected;
};

// Null is printed as a bare word, so that it can be told from the empty command line, which prints
// as a pair of quotes.
void PrintTo(const BotCase& c, std::ostream* out)
{
    *out << (c.commandLine == nullptr ? std::string("null") : '"' + Narrow(c.commandLine) + '"');
}

class BotSwitch : public ::testing::TestWithParam<BotCase> {};

TEST_P(BotSwitch, IsACaseSensitiveSubstringAnywhere)
{
    EXPECT_EQ(HasBotSwitch(GetParam().commandLine), GetParam().expected);
}

// The text is not split into arguments, so "/bottom" and a path that contains "/bot" count as the
// switch too. The slash is part of what is looked for: "bot" and "/ bot" do not match.
INSTANTIATE_TEST_SUITE_P(CommandLines, BotSwitch,
                         ::testing::Values(BotCase{L"/bot", true}, BotCase{L"-x /bot", true},
                                           BotCase{L"/bottom", true}, BotCase{L"C:\\a/botanic", true},
                                           BotCase{L"/BOT", false}, BotCase{L"/Bot", false}, BotCase{L"bot", false},
                                           BotCase{L"/ bot", false}, BotCase{L"", false},
                                           BotCase{nullptr, false}));

// Hiding gives false whatever the session is. Showing gives true with a session, and without one
// it returns the previous flag, so a refused login neither shows nor hides the window.
TEST(TradeWindowFlag, ARefusedLoginKeepsThePreviousFlag)
{
    struct Case {
        bool previous, requested, session, expected;
    } cases[] = {
        {false, true, true, true},    // shown after a login
        {false, true, false, false},  // refused: stays hidden
        {true, true, false, true},    // refused while shown: stays shown
        {true, false, false, false},  // hiding needs no session
        {true, false, true, false},
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        // The three inputs are streamed as digits, so "010" in a failure means previously hidden,
        // show requested, no session.
        EXPECT_EQ(TradeWindowFlagAfterShow(c.previous, c.requested, c.session), c.expected)
            << c.previous << c.requested << c.session;
    }
}

TEST(ExitCode, IsThePostedQuitCodeWhenTheMainDialogDidNotComeUp)
{
    EXPECT_EQ(ExitCodeWithoutLoop(2), 2);
    EXPECT_EQ(ExitCodeWithoutLoop(std::nullopt), 0);
}

TEST(ExitCode, ACancelledLoginsQuitIsTakenFromTheQueue)
{
    // The quit state belongs to the thread, and all tests of the program can share that thread.
    // This makes sure that no quit code of an earlier test is still pending before the test posts
    // its own.
    EXPECT_EQ(TakePostedQuitCode(), std::nullopt);
    ::PostQuitMessage(2);
    EXPECT_EQ(ExitCodeWithoutLoop(TakePostedQuitCode()), 2);
    // Taken once: the thread's queue no longer holds it.
    EXPECT_EQ(TakePostedQuitCode(), std::nullopt);
}

}  // namespace
}  // namespace Shell
