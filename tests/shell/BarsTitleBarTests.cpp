// The title bar hosted in a hidden window: its buttons reach the main
// window's interface, the mall and the official site reach the browser
// funnel, and its controls sit where the layout puts them.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BarsFakeOwners.h"
#include "BarsTestHost.h"
#include "core/AppProfile.h"
#include "networking/ResultCodes.h"
#include "shell/bars/CTitleBarDlg.h"
#include "shell/bars/OpenUrlInBrowser.h"
#include "tests/ProcessTempPath.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Hosts the title bar in one hidden window and gives it another as the main window it controls. A
// click runs the bar's handler, which calls the fake owner (logged as text in owner.actions),
// changes the frame, or asks for a browser or a message box, which the two handlers answer and
// store in opened and boxes. Tests click and then compare these records. Members are destroyed in
// reverse order: the handlers go before the vectors they write to, and the bar before the windows
// and the owner it was given.
class TitleBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar.addresses.officialSite = L"http://www.example.test/";
        bar.addresses.mall = L"http://mall.example.test/exchangeUser/login.htm";
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the bar
        // without checking it again.
        ASSERT_NE(bar.Create(host.handle), nullptr);
        // Kept apart from the bar's parent, so that maximising and minimising can be seen on the
        // frame while the bar keeps its size.
        bar.hostWindow = frame.handle;
        // The positions expected in the layout test follow from this 1000 x 30 size.
        bar.MoveWindow(0, 0, 1000, 30);
    }

    // Answers the browser funnel and the message boxes, recording both.
    void RecordOutside()
    {
        // Empties what earlier clicks left. The table test needs this for each row, since one
        // fixture serves all its rows.
        opened.clear();
        boxes.clear();
    }

    BarsTest::FakeTitleBarOwner owner;
    BarsTest::HostWindow host;
    BarsTest::HostWindow frame{640, 480};
    Views::Bars::CTitleBarDlg bar{&owner};
    std::vector<ATL::ShellOpenRequest> opened;
    std::vector<std::wstring> boxes;
    // Returning true reports the address as opened. The lambda writes to opened, so it has to stay
    // declared after that vector.
    ATL::ScopedShellOpenHandler shellOpens{[this](const ATL::ShellOpenRequest& request) {
        opened.push_back(request);
        return true;
    }};
    ATL::ScopedMessageBoxHandler messageBoxes{[this](const ATL::MessageBoxRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    }};
};

TEST_F(TitleBarTest, WindowButtonsReachTheMainWindow)
{
    // Click sends its message and does not post it, so the handler has finished when Click returns
    // and the record can be read at once.
    BarsTest::Click(bar, IDC_TITLEBAR_TRADE);
    EXPECT_THAT(owner.actions, ElementsAre("ToggleTradeWindow"));

    owner.actions.clear();
    BarsTest::Click(bar, IDC_TITLEBAR_CLOSE);
    // The order is part of the check: the quote server is left before the main window's dialog is
    // closed.
    EXPECT_THAT(owner.actions, ElementsAre("DisconnectQuoteServer", "CloseDialog(1)"));
}

TEST_F(TitleBarTest, ToolBarToggleAlternatesHideAndShow)
{
    // The bar keeps the state itself and passes the new value to the owner: 1 becomes 0, then 0
    // becomes 1.
    EXPECT_EQ(bar.toolBarShown, 1);
    BarsTest::Click(bar, IDC_TITLEBAR_TOOLBAR_TOGGLE);
    EXPECT_EQ(bar.toolBarShown, 0);
    BarsTest::Click(bar, IDC_TITLEBAR_TOOLBAR_TOGGLE);
    EXPECT_EQ(bar.toolBarShown, 1);
    EXPECT_THAT(owner.actions, ElementsAre("ShowToolBar(0)", "ShowToolBar(1)"));
}

TEST_F(TitleBarTest, MaximiseRestoresASecondTimeAndMinimiseIconifiesTheHost)
{
    // These two buttons act on bar.hostWindow directly, which is why the owner's record stays
    // empty at the end.
    BarsTest::Click(bar, IDC_TITLEBAR_MAXIMIZE);
    EXPECT_TRUE(::IsZoomed(frame.handle));
    BarsTest::Click(bar, IDC_TITLEBAR_MAXIMIZE);
    EXPECT_FALSE(::IsZoomed(frame.handle));
    BarsTest::Click(bar, IDC_TITLEBAR_MINIMIZE);
    EXPECT_TRUE(::IsIconic(frame.handle));
    EXPECT_THAT(owner.actions, IsEmpty());
}

TEST_F(TitleBarTest, OfficialSiteOpensDirectly)
{
    BarsTest::Click(bar, IDC_TITLEBAR_OFFICIAL_SITE);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].operation, L"open");
    EXPECT_EQ(opened[0].file, L"http://www.example.test/");
    EXPECT_EQ(opened[0].parameters, L"");
    EXPECT_EQ(opened[0].show, SW_SHOW);

    // Emptied first, so that the check below speaks of the second click alone. A file address is
    // well formed but is no web address, and it must not reach the shell even when it stands in
    // the bar's own settings.
    opened.clear();
    bar.addresses.officialSite = L"file:///c:/windows/system32/calc.exe";
    BarsTest::Click(bar, IDC_TITLEBAR_OFFICIAL_SITE);
    EXPECT_THAT(opened, IsEmpty());
}

// Where the browser funnel finds the address for the browser this machine
// would choose.
std::wstring OpenedAddress(const ATL::ShellOpenRequest& request)
{
    // Internet Explorer is started by name with the address as its parameter; otherwise the
    // address itself is the file to open. The tests accept both, since the choice depends on the
    // machine.
    return request.file == L"iexplore.exe" ? request.parameters : request.file;
}

// One press of the mall button. webSession and loginSucceeds preset the fake owner, and
// loginSucceeds matters only while webSession is false. replyCode and replyText are the token
// reply the test then delivers itself, and the last three fields are what must have happened by
// the end.
struct MallCase {
    const char* name;
    bool webSession;
    bool loginSucceeds;
    bool mallAddressSet;
    int replyCode;  // 0: no reply expected
    const wchar_t* replyText;
    std::vector<std::string> actions;
    std::vector<std::wstring> boxes;
    const wchar_t* opened;  // nullptr: nothing opened
};

TEST_F(TitleBarTest, MallAsksForATokenAndOpensTheMallWithIt)
{
    // The "&" in "t&admin=1" must arrive as "%26", or the mall would read "admin=1" as a parameter
    // of its own. "+", "/" and "=" go through unchanged, as the first row shows. Without a mall
    // address nothing is asked of the owner, not even a login.
    const MallCase cases[] = {
        {"session held", true, false, true, RESCODE_SUCCESS, L"tok+en/1=", {"RequestMallToken"}, {},
         L"http://mall.example.test/exchangeUser/login.htm?token=tok+en/1="},
        {"token with extra parameters", true, false, true, RESCODE_SUCCESS, L"t&admin=1", {"RequestMallToken"}, {},
         L"http://mall.example.test/exchangeUser/login.htm?token=t%26admin=1"},
        {"login refused", false, false, true, 0, L"", {"EnsureLogin"}, {}, nullptr},
        {"login accepted", false, true, true, RESCODE_SUCCESS, L"abc", {"EnsureLogin", "RequestMallToken"}, {},
         L"http://mall.example.test/exchangeUser/login.htm?token=abc"},
        {"no mall yet", true, false, false, 0, L"", {}, {L"敬请期待"}, nullptr},
        {"token refused", true, false, true, 0x8001, L"登录已过期", {"RequestMallToken"}, {L"登录已过期"}, nullptr},
    };
    for (const MallCase& c : cases) {
        SCOPED_TRACE(c.name);
        owner.actions.clear();
        // A callback left from the row before would satisfy the check for a pending request even
        // if this click had asked for nothing.
        owner.pendingMallToken = nullptr;
        owner.webSession = c.webSession;
        owner.loginSucceeds = c.loginSucceeds;
        bar.addresses.mall = c.mallAddressSet ? L"http://mall.example.test/exchangeUser/login.htm" : L"";
        RecordOutside();

        BarsTest::Click(bar, IDC_TITLEBAR_MALL);
        EXPECT_THAT(opened, IsEmpty());  // nothing opens before the reply
        // Plays the server's answer by hand. On success the row's text doubles as the token; on a
        // refusal the token is empty and the text is what the message box must show.
        if (c.replyCode != 0) {
            // Fatal on purpose: the next line calls the callback, which must not be empty.
            ASSERT_TRUE(owner.pendingMallToken);
            owner.pendingMallToken(c.replyCode, c.replyText, c.replyCode == RESCODE_SUCCESS ? c.replyText : L"");
        }
        EXPECT_EQ(owner.actions, c.actions);
        EXPECT_EQ(boxes, c.boxes);
        if (c.opened == nullptr) {
            EXPECT_THAT(opened, IsEmpty());
        } else {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(OpenedAddress(opened[0]), c.opened);
            EXPECT_EQ(opened[0].show, SW_SHOW);
        }
    }
}

TEST_F(TitleBarTest, MallReplyAfterTheBarIsGoneStillOpensTheMall)
{
    BarsTest::Click(bar, IDC_TITLEBAR_MALL);
    ASSERT_TRUE(owner.pendingMallToken);
    // Only the window goes here; the bar object lives until the fixture ends. The reply must
    // therefore open the mall without needing a window handle.
    bar.DestroyWindow();
    owner.pendingMallToken(RESCODE_SUCCESS, L"", L"late");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(OpenedAddress(opened[0]), L"http://mall.example.test/exchangeUser/login.htm?token=late");
}

TEST_F(TitleBarTest, HitTestsPassThroughToTheMainWindow)
{
    // HTTRANSPARENT makes Windows ask the window beneath in the same thread, so the main window
    // can decide what the mouse does over the bar. Its value is -1, hence the comparison as a
    // signed LRESULT.
    EXPECT_EQ(static_cast<LRESULT>(bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(5, 5))), HTTRANSPARENT);
}

TEST_F(TitleBarTest, ControlsSitWhereTheLayoutPutsThem)
{
    const RECT name = BarsTest::RectIn(bar, bar.productName);
    EXPECT_EQ(name.right - name.left, 170);  // the bitmap static takes its image's size
    EXPECT_EQ(name.bottom - name.top, 20);
    // 415 is (1000 - 170) / 2 and the top below is (30 - 20) / 2, so at this size the picture sits
    // in the middle both ways.
    EXPECT_EQ(name.left, 415);
    EXPECT_EQ(name.top, 5);

    const RECT close = BarsTest::RectIn(bar, bar.closeButton);
    // 959: the button ends 8 pixels short of the bar's right edge.
    EXPECT_EQ(close.left, 1000 - 8 - 33);
    EXPECT_EQ(close.right - close.left, 33);  // the button takes one image's size
    const RECT site = BarsTest::RectIn(bar, bar.officialSiteButton);
    EXPECT_EQ(site.left, 600);
    EXPECT_EQ(site.right - site.left, 70);
    EXPECT_FALSE(::IsWindowVisible(bar.logo));  // placed, never shown
}

TEST(TitleBarVersionTest, VersionLabelShowsTheProductVersion)
{
    const std::filesystem::path folder = ProcessTempPath("ostrane-bars-profile");
    std::filesystem::create_directories(folder);
    {
        // Built before the bar, whose label is expected to be filled by the time Create returns.
        // The inner block ends the lives of profile and bar before the folder is removed.
        Utils::CAppProfile profile(folder.string() + "\\");
        BarsTest::HostWindow host;
        Views::Bars::CTitleBarDlg bar;
        ASSERT_NE(bar.Create(host.handle), nullptr);
        // With an empty version the next check would compare "V" with "V" and pass without showing
        // anything.
        EXPECT_FALSE(profile.productVersion.empty());
        EXPECT_EQ(BarsTest::TextOf(bar.GetDlgItem(IDC_TITLEBAR_VERSION)), L"V" + profile.productVersion);
    }
    std::filesystem::remove_all(folder);
}

TEST(BrowserChoiceTest, ProgidIsReadFromTheUserChoiceKey)
{
    const wchar_t* path = L"Software\\OstraneBarsTest\\UserChoice";
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\OstraneBarsTest");
    // The delete above clears what an interrupted run may have left, so this reads a key that does
    // not exist. That must give no value, not an error.
    EXPECT_EQ(Views::Bars::ReadBrowserProgid(HKEY_CURRENT_USER, path), std::nullopt);

    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(Views::Bars::ReadBrowserProgid(HKEY_CURRENT_USER, path), std::nullopt);  // no value yet
    // The size written below counts the terminating null, as REG_SZ data should.
    const std::wstring progid = L"ChromeHTML";
    ::RegSetValueExW(key, L"Progid", 0, REG_SZ, reinterpret_cast<const BYTE*>(progid.c_str()),
                     static_cast<DWORD>((progid.size() + 1) * sizeof(wchar_t)));
    EXPECT_EQ(Views::Bars::ReadBrowserProgid(HKEY_CURRENT_USER, path), std::optional<std::wstring>(L"ChromeHTML"));
    // Written over the same value name, so only the type and the data change. A reader that did
    // not look at the type would take these four bytes for text.
    const DWORD number = 1;
    ::RegSetValueExW(key, L"Progid", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
    EXPECT_EQ(Views::Bars::ReadBrowserProgid(HKEY_CURRENT_USER, path), std::nullopt);  // not text
    ::RegCloseKey(key);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\OstraneBarsTest");
}

TEST(BrowserChoiceTest, OpenUrlInBrowserRefusesAnythingButWebAddresses)
{
    std::vector<ATL::ShellOpenRequest> opened;
    // This test has no fixture, so it answers the shell itself until the block ends.
    ATL::ScopedShellOpenHandler record([&opened](const ATL::ShellOpenRequest& request) {
        opened.push_back(request);
        return true;
    });
    // A refusal shows in two ways: the result is false and no request was made, so the caller can
    // tell that nothing was opened.
    EXPECT_FALSE(Views::Bars::OpenUrlInBrowser(L"cmd.exe"));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Views::Bars::OpenUrlInBrowser(L"https://www.example.test/"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].operation, L"open");
}

}  // namespace
