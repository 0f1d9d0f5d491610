// The main window in process: the start-up's login results, the question
// about incomplete account data, the trade window's flag after a refused
// login, Enter and Esc, key forwarding to the top page, the version reply
// delivered by the message filter or inside the start-up login and the
// prompts it brings. The web service is a fake transport; the login dialog
// and the message boxes are answered through the window layer's funnels.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/AppProfile.h"
#include "networking/RestApi.h"
#include "shell/CMainDlg.h"
#include "shell/MainWindowRules.h"
#include "shell/upgrade/CUpgradeDlg.h"
#include "tests/networking/FakeTransport.h"
#include "ui/WindowStackWnd.h"

namespace {

// The results with which the faked login dialog ends. After kLoggedIn the main window opens with
// the trade window, after kBrowse it opens without it, and after kCancelled the start-up stops and
// this value becomes the exit code.
constexpr INT_PTR kLoggedIn = 1;
constexpr INT_PTR kBrowse = 1007;
constexpr INT_PTR kCancelled = 2;

// The process id keeps test programs running side by side apart, and the tick count separates
// later runs that get the same id. The returned path ends in a backslash.
std::string NewTempFolder()
{
    char base[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, base);
    const std::string folder =
        std::string(base) + "ostrane-main-" + std::to_string(::GetCurrentProcessId()) + "-" +
        std::to_string(::GetTickCount()) + "\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// Runs the thread's messages for a while; the code of a WM_QUIT seen.
std::optional<int> PumpMessages(int rounds = 50)
{
    std::optional<int> quitCode;
    // Each round empties the queue and then sleeps for 2 ms, so messages that are posted a little
    // later are still caught. The default of 50 rounds waits for at least about 100 ms.
    for (int round = 0; round < rounds; ++round) {
        MSG msg{};
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT belongs to no window and must not be dispatched. The loop goes on after it,
            // so messages behind it still run, and of several quit codes the last one is returned.
            if (msg.message == WM_QUIT) {
                quitCode = static_cast<int>(msg.wParam);
                continue;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(2);
    }
    return quitCode;
}

// A page of the stack that records the keys it is given.
class RecordingPage : public Utils::WindowStackWnd {
public:
    RecordingPage()
    {
        // An invisible popup of a system class: the stack needs a real window handle from its
        // page, but nothing has to be drawn.
        window_ = ::CreateWindowExW(0, L"STATIC", L"page", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    ~RecordingPage() override
    {
        if (::IsWindow(window_))
            ::DestroyWindow(window_);
    }
    HWND GetHwnd() override { return window_; }
    // Left empty because the test owns the page: it takes it off the stack and deletes it itself.
    void DestroyPage() override {}
    void OnKeyDown(UINT vk, UINT, UINT) override { keys.push_back(vk); }

    std::vector<UINT> keys;

private:
    HWND window_ = nullptr;
};

// SetUp builds the profile and the web client once per test, while Start makes a main window for
// each case. Tests that loop over cases call TearDown themselves at the end of a round, and gtest
// calls it once more afterwards, so it must bear being run twice in a row. The web client and its
// list of requests live on through all rounds of a test.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        profile_ = std::make_unique<Utils::CAppProfile>(NewTempFolder());
        // The running version for the update check. Its fourth part is ignored, so a minimum of
        // 2.0.8 forces an upgrade and one of 2.0.7 does not.
        profile_->productVersion = L"2.0.7.31";
        auto transport = std::make_unique<Networking::Testing::FakeTransport>();
        // Taken before the move, since afterwards the web client owns the transport. The pointer
        // is valid as long as api_ lives.
        transport_ = transport.get();
        api_ = std::make_unique<Networking::RestApi>(L"http://127.0.0.1:9", std::move(transport));
        api_->SetLogWriter([](const std::string&) {});
    }

    void TearDown() override
    {
        // The window goes first, while the model and the web client it works with still exist.
        // Deleting the model drops the session, so the next case starts logged out.
        window_.reset();
        delete CMainDlg::Model::Instance();
        // Removes a quit code that the case left behind. Otherwise the next case in this thread
        // would find it and take it for its own.
        Shell::TakePostedQuitCode();
    }

    // Creates the main window; the start-up login ends with loginResult
    // (1 leaves a session in the model, as the dialog does).
    HWND Start(INT_PTR loginResult)
    {
        window_ = std::make_unique<CMainDlg>();
        // A name with no file behind it, so the outcome does not hang on settings stored on the
        // machine.
        window_->configPath = "no-such-config.ini";
        // Both handlers last only until Create returns. A test that brings up a dialog or a
        // message box later must install its own handler first.
        ATL::ScopedModalRunHandler login(AnswerLogin(loginResult));
        ATL::ScopedMessageBoxHandler boxes(RecordBoxes());
        return window_->Create(nullptr);
    }

    // Stands in for the login dialog by doing what a successful run leaves behind: a token in the
    // model and the completeness flag in the web client. accountDataComplete is read when the
    // dialog runs, so a test must set it before Start. Dialogs with another template get the same
    // result but neither count as logins nor leave a session.
    ATL::ModalRunHandler AnswerLogin(INT_PTR result)
    {
        return [this, result](const ATL::ModalRunRequest& request) -> std::optional<INT_PTR> {
            if (request.templateId == IDD_LOGIN) {
                ++loginRuns;
                if (result == kLoggedIn) {
                    CMainDlg::Model::Instance()->oauthToken = L"token";
                    api_->kanpeki = accountDataComplete;
                }
            }
            return result;
        };
    }

    // Creates the main window; while its start-up login dialog runs, the
    // version reply arrives and is delivered by the dialog's pump, and the
    // dialog's modal loop runs what that posts until WM_QUIT, which it posts
    // again as a modal loop does. The dialog then ends with loginResult.
    HWND StartWithVersionInsideLogin(INT_PTR loginResult, const std::string& minVersion,
                                     const std::string& latestVersion)
    {
        window_ = std::make_unique<CMainDlg>();
        window_->configPath = "no-such-config.ini";
        // Makes sure the version reply is given once only, in the first login run, even if the
        // handler is asked again.
        bool versionAnswered = false;
        ATL::ModalRunHandler endLogin = AnswerLogin(loginResult);
        ATL::ScopedModalRunHandler login([&](const ATL::ModalRunRequest& request) -> std::optional<INT_PTR> {
            if (request.templateId == IDD_LOGIN && !versionAnswered) {
                versionAnswered = true;
                AnswerVersion(minVersion, latestVersion);
                // Runs the version callback here, in the middle of Create. A prompt, and the
                // closing of the main window after it, thus happen while the start-up is still
                // waiting for its login dialog.
                api_->DispatchResults();
                if (const std::optional<int> quitCode = PumpMessages())
                    ::PostQuitMessage(*quitCode);
            }
            return endLogin(request);
        });
        ATL::ScopedMessageBoxHandler boxes(RecordBoxes());
        return window_->Create(nullptr);
    }

    // Requests are appended in the order in which they come and stay in the fixture after the
    // handler is gone. Tests clear the list before the step whose boxes they count.
    ATL::MessageBoxHandler RecordBoxes(int answer = IDNO)
    {
        return [this, answer](const ATL::MessageBoxRequest& request) {
            boxes.push_back(request);
            return answer;
        };
    }

    // Lets the newest version request (among the first jobCount requests)
    // end with these versions.
    void AnswerVersion(const std::string& minVersion, const std::string& latestVersion,
                       size_t jobCount = SIZE_MAX)
    {
        // Counts down from the last request, so the newest match wins; the index is tested before
        // it is lowered, so an empty list simply falls through to the failure. With jobCount 3 the
        // indexes 2, 1 and 0 are tried.
        for (size_t i = std::min(jobCount, transport_->jobs.size()); i-- > 0;) {
            if (transport_->jobs[i]->url.find("clients.html") != std::string::npos) {
                // Finish only hands in the reply. The window sees it when the results are
                // dispatched, either by a direct call or by the message filter.
                transport_->Finish(i, R"({"resCode":39321,"resMsg":"","resData":{"windows":{"minVersion":")" +
                                          minVersion + R"(","latestVersion":")" + latestVersion +
                                          R"(","downloadUrl":"http://127.0.0.1:9/setup.exe"}}})");
                return;
            }
        }
        // Ends this helper but not the calling test, which goes on with its own checks.
        FAIL() << "no version request";
    }

    // IsWindowVisible also asks for visible parents, so this tells what is really on screen. Tests
    // compare it with tradeWindowShown to see that flag and window agree.
    bool TradeWindowVisible() const { return ::IsWindowVisible(window_->tradeDialog.m_hWnd) != FALSE; }

    std::unique_ptr<Utils::CAppProfile> profile_;
    Networking::Testing::FakeTransport* transport_ = nullptr;
    // Declared before window_, and members are destroyed in reverse order, so the window is gone
    // before the web client also when TearDown did not run.
    std::unique_ptr<Networking::RestApi> api_;
    std::unique_ptr<CMainDlg> window_;
    int loginRuns = 0;
    bool accountDataComplete = true;
    std::vector<ATL::MessageBoxRequest> boxes;
};

TEST_F(MainWindowTest, StartupLoginResultDecidesWindowTradeWindowAndExit)
{
    struct Case {
        INT_PTR login;
        bool windowLives;
        bool tradeWindowShown;
        std::optional<int> quitCode;
    };
    // The third row has no window: the login's own result, 2, is what the program is to exit with.
    // In the other rows no quit code may be pending.
    const Case cases[] = {
        {kLoggedIn, true, true, std::nullopt},
        {kBrowse, true, false, std::nullopt},
        {kCancelled, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        HWND window = Start(c.login);
        const bool lives = window != nullptr && ::IsWindow(window);
        EXPECT_EQ(lives, c.windowLives);
        // Must come before TearDown, which removes a pending quit code from the queue.
        EXPECT_EQ(Shell::TakePostedQuitCode(), c.quitCode);
        if (lives) {
            EXPECT_TRUE(::IsWindowVisible(window));
            EXPECT_EQ(window_->tradeWindowShown, c.tradeWindowShown);
            EXPECT_EQ(TradeWindowVisible(), c.tradeWindowShown);
        }
        TearDown();
    }
}

TEST_F(MainWindowTest, ALoginWithIncompleteAccountDataAsksToCompleteThem)
{
    struct Case {
        INT_PTR login;
        bool accountDataComplete;
        bool asked;
    };
    const Case cases[] = {
        {kLoggedIn, false, true},
        {kLoggedIn, true, false},
        {kBrowse, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.login << " complete " << c.accountDataComplete);
        accountDataComplete = c.accountDataComplete;
        boxes.clear();
        HWND window = Start(c.login);
        ASSERT_TRUE(window);
        if (c.asked) {
            // An assertion and not an expectation: the lines below read the first box, which must
            // not happen on an empty list.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, L"您的开户资料尚未完善，是否完善资料？");
            EXPECT_EQ(boxes[0].caption, L"温馨提示");
            // The mask leaves only the bits for the set of buttons, so an icon or a modality flag
            // does not matter here.
            EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
            EXPECT_EQ(boxes[0].owner, window);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_TRUE(::IsWindowVisible(window));
        TearDown();
    }
}

TEST_F(MainWindowTest, YesToTheIncompleteAccountQuestionRunsTheAccountCompletionDialog)
{
    for (const int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer);
        accountDataComplete = false;
        boxes.clear();
        std::vector<UINT> templates;
        window_ = std::make_unique<CMainDlg>();
        window_->configPath = "no-such-config.ini";
        ATL::ModalRunHandler login = AnswerLogin(kLoggedIn);
        // One handler answers both dialogs and notes their order. The completion dialog ends with
        // 2; everything else goes to the login's answer. It is installed here and not through
        // Start because Start's handler would give the login's result to both.
        ATL::ScopedModalRunHandler runs([&](const ATL::ModalRunRequest& request) -> std::optional<INT_PTR> {
            templates.push_back(request.templateId);
            return request.templateId == IDD_SIGNUP ? INT_PTR{2} : login(request);
        });
        ATL::ScopedMessageBoxHandler answers(RecordBoxes(answer));
        ASSERT_TRUE(window_->Create(nullptr));
        ASSERT_EQ(boxes.size(), 1u);
        // The login comes first and the completion dialog follows only after Yes. With No the
        // login is the only dialog that runs.
        const std::vector<UINT> expected =
            answer == IDYES ? std::vector<UINT>{IDD_LOGIN, IDD_SIGNUP} : std::vector<UINT>{IDD_LOGIN};
        EXPECT_EQ(templates, expected);
        TearDown();
    }
}

TEST_F(MainWindowTest, ForcedUpgradeInsideTheStartupLoginEndsWithTheCloseCode)
{
    // However the login dialog's run ends once the forced prompt closed the
    // main window, the start-up stops and the close path's code stands.
    for (INT_PTR loginResult : {INT_PTR{0}, INT_PTR{-1}, kCancelled, kBrowse, kLoggedIn}) {
        SCOPED_TRACE(loginResult);
        boxes.clear();
        // 2.0.7 is below the minimum of 2.0.8, so the prompt inside the login is the forced one
        // and the main window closes before the login has returned.
        HWND window = StartWithVersionInsideLogin(loginResult, "2.0.8", "2.0.8");
        EXPECT_FALSE(window != nullptr && ::IsWindow(window));
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].text, L"当前客户端版本过旧，请立即升级");
        EXPECT_EQ(boxes.size(), 1u);  // nothing after the prompt
        // The code is 1 in each round, also for kCancelled, which alone would end the program with
        // 2, and for kLoggedIn, which leaves a session but must no longer open the window.
        EXPECT_EQ(Shell::TakePostedQuitCode(), 1);
        TearDown();
    }

    // An optional upgrade inside the login leaves the start-up as it was.
    boxes.clear();
    // 2.0.7 meets the minimum but is below 2.1.0, so the prompt is only an offer. It is answered
    // with No, and the login's result then counts as usual.
    HWND window = StartWithVersionInsideLogin(kLoggedIn, "2.0.7", "2.1.0");
    ASSERT_TRUE(window);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text, L"检测到有新版本可用，是否升级？");
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_TRUE(window_->tradeWindowShown);
    EXPECT_EQ(Shell::TakePostedQuitCode(), std::nullopt);
}

TEST_F(MainWindowTest, RefusedLoginKeepsTradeWindowHiddenAndItsFlag)
{
    // Browsing gives a living main window without a session, so each attempt to show the trade
    // window has to ask for a login.
    ASSERT_TRUE(Start(kBrowse));
    loginRuns = 0;
    for (INT_PTR refusal : {kCancelled, kBrowse}) {
        ATL::ScopedModalRunHandler login(AnswerLogin(refusal));
        // The window is hidden, so the toggle asks to show it. Both results leave no session, and
        // the flag keeps its previous value, false.
        window_->ToggleTradeWindow();
        EXPECT_FALSE(window_->tradeWindowShown);
        EXPECT_FALSE(TradeWindowVisible());
    }
    EXPECT_EQ(loginRuns, 2);

    ATL::ScopedModalRunHandler login(AnswerLogin(kLoggedIn));
    window_->ToggleTradeWindow();
    EXPECT_TRUE(window_->tradeWindowShown);
    EXPECT_TRUE(TradeWindowVisible());
    // The session went to the web service client.
    EXPECT_EQ(api_->oauthToken, L"token");
    // Held session: hiding and showing again asks for no login.
    window_->ToggleTradeWindow();
    // The first of the two toggles hides the window and the second shows it again. The count stays
    // at 3, two refusals and one login, so the held session was enough.
    window_->ToggleTradeWindow();
    EXPECT_TRUE(TradeWindowVisible());
    EXPECT_EQ(loginRuns, 3);
}

TEST_F(MainWindowTest, EnterEscAndSystemKeysLeaveTheWindowOpen)
{
    HWND window = Start(kLoggedIn);
    ASSERT_TRUE(window);
    for (WPARAM vk : {VK_RETURN, VK_ESCAPE}) {
        // The message is built by hand and offered to the filter first, then dispatched only if
        // the filter did not take it, as a message loop would do.
        MSG msg{window, WM_KEYDOWN, vk, 0, 0, {}};
        if (!window_->PreTranslateMessage(&msg))
            ::DispatchMessageW(&msg);
    }
    ::SendMessageW(window, WM_COMMAND, IDOK, 0);
    ::SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
    // A close could also be posted and not carried out at once, so the queue is run before the
    // window is checked.
    EXPECT_EQ(PumpMessages(5), std::nullopt);
    EXPECT_TRUE(::IsWindow(window));
}

TEST_F(MainWindowTest, KeysOfAnyWindowReachTheTopPageExceptF10)
{
    ASSERT_TRUE(Start(kLoggedIn));
    auto* page = new RecordingPage();
    window_->windowStack.Push(page);
    // A button inside the title bar, so the key is addressed neither to the main window nor to the
    // page. The filter must pass it on all the same.
    HWND edit = ::GetDlgItem(window_->titleBar.m_hWnd, IDC_TITLEBAR_CLOSE);
    for (WPARAM vk : {WPARAM{'A'}, WPARAM{VK_F10}, WPARAM{VK_DOWN}}) {
        MSG msg{edit, WM_KEYDOWN, vk, 0, 0, {}};
        window_->PreTranslateMessage(&msg);
    }
    // F10 was sent between the two, so its absence shows that it was skipped and that forwarding
    // went on afterwards.
    EXPECT_EQ(page->keys, (std::vector<UINT>{'A', VK_DOWN}));
    // Takes the page back before the main window is destroyed, since the test made it and has to
    // delete it.
    delete window_->windowStack.Pop();
}

TEST_F(MainWindowTest, VersionReplyDeliveredByTheFilterPromptsAsTheVersionsSay)
{
    struct Case {
        const char* minVersion;
        const char* latestVersion;
        const wchar_t* prompt;  // null: none
        UINT buttons;
        std::optional<int> quitCode;  // a forced upgrade closes the program
    };
    // Against 2.0.7: a minimum of 2.0.8 forces, while 2.1.0 and 2.0.10 as latest are offers. In
    // the last row "2" reads as 2.0.0 and the empty text as 0.0.0, both not above the running
    // version, so nothing is asked.
    const Case cases[] = {
        {"2.0.8", "2.0.8", L"当前客户端版本过旧，请立即升级", MB_OK, 1},
        {"2.0.7", "2.1.0", L"检测到有新版本可用，是否升级？", MB_YESNO, std::nullopt},
        {"1.9.9", "2.0.10", L"检测到有新版本可用，是否升级？", MB_YESNO, std::nullopt},
        {"2.0.7", "2.0.7", nullptr, 0, std::nullopt},
        {"2", "", nullptr, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.minVersion) + " / " + c.latestVersion);
        HWND window = Start(kLoggedIn);
        ASSERT_TRUE(window);
        boxes.clear();
        ATL::ScopedMessageBoxHandler answer(RecordBoxes(IDNO));
        AnswerVersion(c.minVersion, c.latestVersion);
        // Any message of the thread delivers the queued result: the loop's
        // own notice (0x2400) may have been swallowed by a modal loop.
        MSG any{window, WM_NULL, 0, 0, 0, {}};
        window_->PreTranslateMessage(&any);
        if (c.prompt) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.prompt);
            EXPECT_EQ(boxes[0].caption, L"更新提醒");
            // MB_OK is 0, so for the forced prompt this checks that the MB_YESNO bit is not set.
            EXPECT_EQ(boxes[0].type & (MB_OK | MB_YESNO), c.buttons);
            EXPECT_TRUE(boxes[0].type & MB_SYSTEMMODAL);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        // The forced row ends with 1 although the box was answered with IDNO: that prompt leaves
        // no choice. Running the queue also completes the closing before the next line looks at
        // the window.
        EXPECT_EQ(PumpMessages(), c.quitCode);
        EXPECT_EQ(::IsWindow(window) != FALSE, !c.quitCode.has_value());
        TearDown();
    }
}

TEST_F(MainWindowTest, AnAcceptedUpgradeRunsTheUpgradeDialogAndClosesAsItEnds)
{
    struct Case {
        const char* minVersion;
        int answer;                           // to the prompt
        std::optional<INT_PTR> upgradeResult;  // none: the dialog must not run
        std::optional<int> quitCode;
    };
    // The latest version is 2.1.0 in all rows, so the minimum alone decides between forced and
    // offered. After a started upgrade the program ends with 1. After a cancelled one it ends only
    // if the upgrade was forced.
    const Case cases[] = {
        {"2.0.8", IDOK, Dialogs::CUpgradeDlg::kStarted, 1},
        {"2.0.8", IDOK, Dialogs::CUpgradeDlg::kCancelled, 1},  // forced: ends anyway
        {"2.0.7", IDYES, Dialogs::CUpgradeDlg::kStarted, 1},
        {"2.0.7", IDYES, Dialogs::CUpgradeDlg::kCancelled, std::nullopt},
        {"2.0.7", IDNO, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.minVersion) + " " + std::to_string(c.answer));
        HWND window = Start(kLoggedIn);
        ASSERT_TRUE(window);
        ATL::ScopedMessageBoxHandler answer(RecordBoxes(c.answer));
        std::vector<std::wstring> upgradeUrls;
        ATL::ScopedModalRunHandler upgrade([&](const ATL::ModalRunRequest& request) -> std::optional<INT_PTR> {
            EXPECT_EQ(request.templateId, static_cast<UINT>(IDD_UPGRADE));
            // The cast relies on the template checked above. The address is copied out here, while
            // the dialog object is sure to exist.
            upgradeUrls.push_back(static_cast<Dialogs::CUpgradeDlg*>(request.dialog)->url);
            // In the row without a result the dialog must not run. Should it run after all, -1
            // ends it and the recorded address makes the check below fail.
            return c.upgradeResult.value_or(-1);
        });
        AnswerVersion(c.minVersion, "2.1.0");
        MSG any{window, WM_NULL, 0, 0, 0, {}};
        window_->PreTranslateMessage(&any);
        if (c.upgradeResult) {
            // One entry means one run, with the download address exactly as the version reply gave
            // it.
            EXPECT_EQ(upgradeUrls, std::vector<std::wstring>{L"http://127.0.0.1:9/setup.exe"});
        } else {
            EXPECT_TRUE(upgradeUrls.empty());
        }
        EXPECT_EQ(PumpMessages(), c.quitCode);
        TearDown();
    }
}

TEST_F(MainWindowTest, TheAboutCommandRunsTheAboutBox)
{
    HWND window = Start(kLoggedIn);
    ASSERT_TRUE(window);
    std::vector<UINT> runs;
    // Ends the box at once with IDOK, so no real modal loop starts and the SendMessage call
    // returns.
    ATL::ScopedModalRunHandler about([&](const ATL::ModalRunRequest& request) -> std::optional<INT_PTR> {
        runs.push_back(request.templateId);
        return IDOK;
    });
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(ID_APP_ABOUT, 0), 0);
    EXPECT_EQ(runs, std::vector<UINT>{IDD_ABOUTBOX});
    EXPECT_TRUE(::IsWindow(window));
}

// The reply of a closed window's version request is dropped: it reaches
// neither that window nor the next one, even when the next is made in the
// very memory of the first (as a freed block is handed out again).
TEST_F(MainWindowTest, VersionReplyAfterTheWindowClosedIsDropped)
{
    ASSERT_TRUE(Start(kLoggedIn));
    // Marks where the first window's requests end. The second window sends its own version
    // request, and this count later keeps AnswerVersion from choosing that one.
    const size_t firstWindowsJobs = transport_->jobs.size();
    window_->CloseDialog(1);
    EXPECT_EQ(Shell::TakePostedQuitCode(), 1);

    // The new window is built at the address of the old one, so a callback that kept only the
    // pointer would reach the new window. window_ goes on owning the object because its address
    // has not changed.
    CMainDlg* place = window_.get();
    place->~CMainDlg();
    new (place) CMainDlg();
    window_->configPath = "no-such-config.ini";
    {
        ATL::ScopedModalRunHandler login(AnswerLogin(kLoggedIn));
        ATL::ScopedMessageBoxHandler quiet(RecordBoxes());
        ASSERT_TRUE(window_->Create(nullptr));
    }
    boxes.clear();
    ATL::ScopedMessageBoxHandler answer(RecordBoxes());
    // 9.0.0 is far above the running 2.0.7, so the reply would bring up the forced prompt if any
    // window still received it. An empty list of boxes thus proves that it was dropped.
    AnswerVersion("9.0.0", "9.0.0", firstWindowsJobs);
    api_->DispatchResults();
    EXPECT_TRUE(boxes.empty());
}

// The trade window takes the web service's session-lost notice from the
// start: it drops the session and tells the user.
TEST_F(MainWindowTest, SessionLostClearsTheSessionAndTellsTheUser)
{
    ASSERT_TRUE(Start(kLoggedIn));
    // The faked login provides no refresh token, so one is set by hand. Otherwise the check that
    // it is cleared would pass without anything having been done.
    api_->refreshToken = L"refresh";
    boxes.clear();
    ATL::ScopedMessageBoxHandler answer(RecordBoxes(IDOK));
    api_->NotifySessionLost();
    EXPECT_TRUE(api_->oauthToken.empty());
    EXPECT_TRUE(api_->refreshToken.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"注意");
    EXPECT_EQ(boxes[0].owner, window_->tradeDialog.m_hWnd);
}

// The mall token opens the mall in the browser as the account that pressed
// the button; one that comes after a lock or another login is not used. A
// click made while a given-up login of the account is out goes once that
// login is answered, with the session it left: its token is that session's.
TEST_F(MainWindowTest, AMallTokenIsUsedOnlyByTheSessionThatAskedForIt)
{
    // Says where the mall request stands relative to a login: no login at all, already sent when a
    // login renews the session, held back until a given-up login is answered, or held while
    // another account logs in first.
    enum class Held { kNot, kOutWhenALoginRenewedTheSession, kByARenewingLogin, kThenAnotherAccountLoggedIn };
    struct Case {
        const char* name;
        Held held;
        const wchar_t* sessionAtReply;
        bool used;
    };
    const Case cases[] = {
        {"same session", Held::kNot, L"session-1", true},
        {"locked meanwhile", Held::kNot, L"", false},
        {"another login meanwhile", Held::kNot, L"session-2", false},
        {"out when a given-up login renewed the session", Held::kOutWhenALoginRenewedTheSession, L"session-1b", true},
        {"held for a given-up login that renewed the session", Held::kByARenewingLogin, L"session-1b", true},
        {"held, and another account logged in first", Held::kThenAnotherAccountLoggedIn, L"session-2", false},
    };
    // Builds a login reply around the given token. The token is narrowed character by character,
    // which is enough for the plain ASCII names used here.
    auto loginReply = [](const std::wstring& token) {
        return R"({"resCode":39321,"resMsg":"","resData":{"tokenInfo":{"oauthToken":")"
            + std::string(token.begin(), token.end()) + R"(","refreshToken":"refresh-2"},"updatePwdFlag":false}})";
    };
    ASSERT_TRUE(Start(kLoggedIn));
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // All rows share one window and one web client, so the session and the account are put
        // back to the same start in each round.
        api_->oauthToken = L"session-1";
        api_->refreshToken = L"refresh-1";
        api_->loginUserName = L"13800138000";
        api_->mobilePhone = L"13800138000";
        size_t givenUpLogin = 0;
        const bool heldByTheLogin = row.held == Held::kByARenewingLogin || row.held == Held::kThenAnotherAccountLoggedIn;
        if (heldByTheLogin) {
            // The login is given up at once, but its request stays with the transport and can
            // still be answered. Its index is kept for that later reply.
            api_->CancelRequest(api_->Login(L"13800138000", L"123456", nullptr));
            givenUpLogin = transport_->jobs.size() - 1;
        }
        std::vector<std::wstring> tokens;
        // Counted after the given-up login was sent, so a mall request of this row can only be at
        // this index or behind it.
        const size_t before = transport_->jobs.size();
        window_->RequestMallToken(
            [&tokens](int, const std::wstring&, const std::wstring& token) { tokens.push_back(token); });
        if (row.held == Held::kNot) {
            // The request left under session-1. Changing the token now imitates a lock, with an
            // empty token, or another login before the reply arrives.
            api_->oauthToken = row.sessionAtReply;
        } else if (row.held == Held::kOutWhenALoginRenewedTheSession) {
            // No login was out when the button was pressed, so the request must have gone at once.
            // The login that follows belongs to the same account, which is why the token still
            // counts under session-1b.
            ASSERT_EQ(before + 1, transport_->jobs.size()) << "sent at once";
            api_->CancelRequest(api_->Login(L"13800138000", L"123456", nullptr));
            transport_->Finish(transport_->jobs.size() - 1, loginReply(row.sessionAtReply));
            api_->DispatchResults();
            ASSERT_EQ(std::wstring(row.sessionAtReply), api_->oauthToken);
        } else {
            // No new request may appear here: the click waits until the given-up login has been
            // answered.
            ASSERT_EQ(before, transport_->jobs.size()) << "held while the login is out";
            if (row.held == Held::kThenAnotherAccountLoggedIn) {
                api_->Login(L"13900139000", L"654321", nullptr);
                transport_->Finish(transport_->jobs.size() - 1, loginReply(row.sessionAtReply));
                api_->DispatchResults();
            }
            transport_->Finish(givenUpLogin, loginReply(row.sessionAtReply));
            api_->DispatchResults();
            ASSERT_EQ(std::wstring(row.sessionAtReply), api_->oauthToken);
        }
        // The search starts at this row's first request, so that mall requests answered in earlier
        // rows are not found again.
        const auto mallJob = std::find_if(transport_->jobs.begin() + static_cast<std::ptrdiff_t>(before),
                                          transport_->jobs.end(), [](const auto& job) {
                                              return job->url.find("mallToken.html") != std::string::npos;
                                          });
        if (mallJob != transport_->jobs.end()) {
            transport_->Finish(static_cast<size_t>(mallJob - transport_->jobs.begin()),
                               R"({"resCode":39321,"resMsg":"","resData":{"mallToken":"mall-of-session-1"}})");
        } else {
            // No request is acceptable in one case only: another account logged in while the click
            // was held, so it is not sent on that account's behalf.
            EXPECT_EQ(Held::kThenAnotherAccountLoggedIn, row.held) << "asked for the mall token";
        }
        api_->DispatchResults();
        // An unused token means that the callback did not run at all; a call with an empty token
        // would leave an entry in the list and fail the check.
        EXPECT_EQ(row.used ? std::vector<std::wstring>{L"mall-of-session-1"} : std::vector<std::wstring>{}, tokens);
    }
}

}  // namespace
