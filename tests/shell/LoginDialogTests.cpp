// The login dialog run modally in this process against the stand-in web
// service on 127.0.0.1 (tests/standin/run_with.py starts one per process):
// the form's checks, login, browse, cancel, remembered accounts. A thread
// timer plays the user inside the dialog's own modal loop; message boxes are
// answered through the window layer's funnel.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AppProfile.h"
#include "foundation/TextConversion.h"
#include "foundation/TextCut.h"
#include "networking/CurlTransport.h"
#include "networking/RestApi.h"
#include "shell/login/CLoginDlg.h"
#include "shell/login/CaptchaPicture.h"
#include "shell/login/LoginSession.h"
#include "shell/password/CImportLegacyUserDialog.h"
#include "shell/password/PasswordIds.h"
#include "tests/networking/StandinControl.h"
#include "tests/shell/signup/DialogScript.h"
#include "tests/windowlayer/KeyDelivery.h"
#include "ui/DialogPump.h"

namespace Dialogs {
namespace {

namespace fs = std::filesystem;

// Makes the digits predictable for every picture the dialog draws (seed 1 gives 9140), so a script
// can type the right ones or deliberately wrong ones.
constexpr std::uint32_t kSeed = 1;
constexpr const wchar_t* kAccount = L"13800138000";
constexpr const wchar_t* kPassword = L"123456";

// Stands for the model that receives the login. Calls are kept as text in the order they came, so
// a test can check both what was told and in which order. The tokens are kept apart because they
// are compared with the client's and not with fixed text.
class RecordingSession : public LoginSession {
public:
    void SetLoginAccount(const std::wstring& account) override { events.push_back(L"account " + account); }
    void StoreSession(const std::wstring& account, const std::wstring& oauthToken,
                      const std::wstring& refreshToken) override
    {
        events.push_back(L"session " + account);
        // The parameters hide the members of the same name, so this-> is needed to reach the
        // members.
        this->oauthToken = oauthToken;
        this->refreshToken = refreshToken;
    }
    std::vector<std::wstring> events;
    std::wstring oauthToken;
    std::wstring refreshToken;
};

using UserScript = Testing::DialogScript<CLoginDlg>;

class LoginDialog : public ::testing::Test {
protected:
    // The process id and the test's name keep folders apart when tests run side by side. Members
    // are built in the order of their declarations: the folder is emptied before the profile uses
    // it, the service's address is known before the client, and the dialog comes last because it
    // refers to client, session and profile.
    LoginDialog()
        : folder_(fs::temp_directory_path() /
                  ("ostrane-login-" + std::to_string(::GetCurrentProcessId()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          profile_(Prepare(folder_)),
          client_(standin_.BaseUrl(), std::make_unique<Networking::CurlTransport>()),
          messageBoxes_([this](const ATL::MessageBoxRequest& request) {
              // Recorded and answered with OK at once, so a box does not stop the script.
              messages.push_back(request.text);
              return IDOK;
          }),
          dialog(client_, session, profile_)
    {
        // Replies are queued for this thread, and the handler set on the next line takes them out
        // inside the modal loop. Without it a login would stay pending for ever.
        client_.SetResultThread(::GetCurrentThreadId());
        DialogPump::SetHandlers([this] { client_.DispatchResults(); }, nullptr);
        DialogPump::SetRequestCanceller([this](int id) { client_.CancelRequest(id); });
        CaptchaPicture::SetSeedForTests(kSeed);
    }
    ~LoginDialog() override
    {
        // The seed and the pump's handlers belong to the process, and the handlers hold a pointer
        // to this fixture. They have to go before it does, or the next dialog would call into a
        // destroyed object.
        CaptchaPicture::SetSeedForTests(std::nullopt);
        DialogPump::SetHandlers(nullptr, nullptr);
        DialogPump::SetRequestCanceller(nullptr);
        // The form of remove_all that takes an error code does not throw for a file still in use;
        // an exception leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    void SetUp() override
    {
        // Fails with a hint when the program was started without its service, instead of a network
        // error in each test.
        ASSERT_TRUE(standin_.Running()) << "run through tests/standin/run_with.py --webservice (ctest does so)";
        // Tests of one process share the service, so its rules, users and request list start
        // afresh.
        standin_.Reset();
    }

    // Static, since it runs while the fixture is still being built. It empties what an earlier run
    // may have left and returns the path with the closing backslash that the profile is given.
    static std::string Prepare(const fs::path& folder)
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
        return folder.string() + "\\";
    }

    // The script is set up before DoModal, because that call does not return until the dialog
    // ends. The dialog must not end before the last step has been passed, so the step that closes
    // it comes last. Tests where the dialog may close earlier build their script themselves.
    INT_PTR Run(std::vector<UserScript::Step> steps)
    {
        UserScript script(dialog, std::move(steps));
        const INT_PTR result = dialog.DoModal(nullptr);
        EXPECT_TRUE(script.Finished()) << "the dialog ended before the script did";
        return result;
    }

    // ---- what the user does
    UserScript::Step Fill(const std::wstring& account, const std::wstring& password, const std::wstring& captcha)
    {
        // The texts are captured by value: the step runs later, inside the dialog, when the
        // arguments given to Fill may be gone.
        return [this, account, password, captcha] {
            SetText(IDC_LOGIN_ACCOUNT, account);
            SetText(IDC_LOGIN_PASSWORD, password);
            SetText(IDC_LOGIN_CAPTCHA_INPUT, captcha);
            return true;
        };
    }
    UserScript::Step Tick(int id, bool ticked)
    {
        // Sets the box without sending a click, so the dialog learns of it only when it reads the
        // box.
        return [this, id, ticked] {
            ::CheckDlgButton(dialog.m_hWnd, id, ticked ? BST_CHECKED : BST_UNCHECKED);
            return true;
        };
    }
    UserScript::Step Press(int id)
    {
        // Sends the command straight to the dialog, so it arrives even when the button is
        // disabled. The test that presses login twice needs this to show that the handler itself
        // refuses the second press.
        return [this, id] {
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, id)));
            return true;
        };
    }
    // Picks entry index of the account drop list, as a click in the list does.
    UserScript::Step Choose(int index)
    {
        // CB_SETCURSEL moves the selection but does not notify the parent, so the CBN_SELCHANGE of
        // a real choice is sent by hand.
        return [this, index] {
            ::SendMessageW(dialog.accountList, CB_SETCURSEL, index, 0);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_ACCOUNT, CBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(dialog.accountList));
            return true;
        };
    }
    // A step that returns false is tried again on a later tick, so a condition already is a step
    // that waits; the name only makes scripts easier to read.
    UserScript::Step WaitFor(std::function<bool()> condition) { return condition; }
    UserScript::Step Focus(int id)
    {
        return [this, id] {
            ::SetFocus(::GetDlgItem(dialog.m_hWnd, id));
            return true;
        };
    }

    void SetText(int id, const std::wstring& text) { ::SetDlgItemTextW(dialog.m_hWnd, id, text.c_str()); }
    std::wstring Text(int id) const
    {
        // Holds 255 characters and the null. The test with the very long account reads its box
        // another way for this reason.
        wchar_t buffer[256] = {};
        ::GetDlgItemTextW(dialog.m_hWnd, id, buffer, 256);
        return buffer;
    }
    bool Enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, id)) != FALSE; }
    // What the link tells its dialog when clicked.
    void ClickForgotPassword()
    {
        // NM_CLICK is negative and the code field unsigned, so the braces need the cast. Like
        // Press, this reaches the dialog even while the link is disabled.
        NMHDR header{::GetDlgItem(dialog.m_hWnd, IDC_LOGIN_FORGOT_PASSWORD), IDC_LOGIN_FORGOT_PASSWORD,
                     static_cast<UINT>(NM_CLICK)};
        dialog.SendMessage(WM_NOTIFY, IDC_LOGIN_FORGOT_PASSWORD, reinterpret_cast<LPARAM>(&header));
    }
    // Planned from the seed the pictures use, so it is right for each picture, also after a new
    // one was drawn.
    std::wstring Digits() const { return CaptchaPicture::MakePlan(kSeed).text; }

    std::string FileBytes() const
    {
        // A missing file reads as an empty string, so "" also stands for nothing written. Binary
        // mode keeps the line ends as they are on disk.
        std::ifstream file(folder_ / "accounts.dat", std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    void WriteFile(const std::string& bytes) const
    {
        std::ofstream(folder_ / "accounts.dat", std::ios::binary) << bytes;
    }
    // Makes the service take the login request but keep back its reply until the gate "login" is
    // released. The request is already counted by LoginRequests meanwhile, which is how the
    // scripts know that it is out.
    void HoldLogins()
    {
        Json::Value hold;
        hold["path"] = "/api/open/v1/user/login.html";
        hold["action"] = "hold";
        hold["gate"] = "login";
        standin_.Rule(hold);
    }
    // Lets the held login go; its reply still arrives, though nobody waits
    // for it, and is dispatched. False when it did not come.
    bool ReleaseTheLoginAndTakeItsReply()
    {
        standin_.Release("login");
        // No dialog runs at this point, so nothing dispatches replies. The queue is watched for up
        // to 20 seconds and then emptied by hand.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!client_.HasQueuedResults() && std::chrono::steady_clock::now() < deadline) {
            ::Sleep(20);
        }
        if (!client_.HasQueuedResults())
            return false;
        client_.DispatchResults();
        return true;
    }
    // Whether a window of the dialog that takes keys holds the focus.
    bool AnEnabledControlHasTheFocus() const
    {
        HWND focus = ::GetFocus();
        // The parent is asked too, because the account list's edit box can still be marked enabled
        // while the list around it is disabled and takes no keys.
        return focus != nullptr && ::IsChild(dialog.m_hWnd, focus) && ::IsWindowEnabled(focus) &&
               ::IsWindowEnabled(::GetParent(focus));
    }
    int LoginRequests()
    {
        // Counts what reached the service, so a login stopped by the form's checks or by the lock
        // does not appear.
        int count = 0;
        for (const Json::Value& request : standin_.Requests()) {
            count += request["path"].asString() == "/api/open/v1/user/login.html" ? 1 : 0;
        }
        return count;
    }

    fs::path folder_;
    Utils::CAppProfile profile_;
    Networking::Testing::StandinControl standin_;
    Networking::RestApi client_;
    ATL::ScopedMessageBoxHandler messageBoxes_;

public:
    RecordingSession session;
    std::vector<std::wstring> messages;
    // Declared last so that it is destroyed first, while client, session and profile still exist.
    CLoginDlg dialog;
};

TEST_F(LoginDialog, LogsInWithResultOneAndLeavesTheSessionWithTheModelAndTheClient)
{
    const INT_PTR result = Run({
        Fill(kAccount, kPassword, Digits()),
        Tick(IDC_LOGIN_REMEMBER_ACCOUNT, true),
        Tick(IDC_LOGIN_SAVE_PASSWORD, true),
        Press(IDOK),
    });
    EXPECT_EQ(result, CLoginDlg::kLoggedIn);
    EXPECT_TRUE(messages.empty()) << messages.size();
    // The account is named first and the session stored after it.
    ASSERT_EQ(session.events, (std::vector<std::wstring>{L"account 13800138000", L"session 13800138000"}));
    EXPECT_FALSE(session.oauthToken.empty());
    EXPECT_FALSE(session.refreshToken.empty());
    // The model and the client must hold the same pair of tokens, or later requests would go out
    // with others than the model knows.
    EXPECT_EQ(client_.oauthToken, session.oauthToken);
    EXPECT_EQ(client_.refreshToken, session.refreshToken);
    EXPECT_EQ(LoginRequests(), 1);

    // Remembered with its password, protected.
    const std::string bytes = FileBytes();
    // A search from the end limited to position 0 finds the text only at the very start. A line is
    // the account, "?", and then the password in its protected form.
    EXPECT_EQ(bytes.rfind("13800138000?{DPAPI}", 0), 0u) << bytes;
    // The plain password must not appear anywhere in the file.
    EXPECT_EQ(bytes.find("123456"), std::string::npos);
}

// "登录其他账号" with the account already held, for a user whose login reply
// asks for a new password: the renewal dialog runs inside the login's own
// callback, past that login's reply, and its "发送验证码" goes while it is up
// (the login held what carried the session only until its reply).
TEST_F(LoginDialog, TheRenewalDialogAfterALoginOfTheAccountHeldSendsItsCodeRequestWhileItIsUp)
{
    constexpr char kCodePath[] = "/api/common/v1/account/sendLoginModifyPwdSmsCode.html";
    Json::Value legacy;
    legacy["userName"] = "13700137000";
    legacy["password"] = "123456";
    legacy["mobilePhone"] = "13700137000";
    legacy["bussinessAccount"] = "8000000077";
    // Asks in the login's reply for a new password, which is what makes the dialog call
    // runLegacyUserImport.
    legacy["updatePwdFlag"] = true;
    standin_.AddUser(legacy);
    standin_.KeepOneSessionPerUser();
    // The client is given a session and the account's name before the dialog starts, so the login
    // that follows is one for the account it already holds.
    const Json::Value held = standin_.Session("13700137000");
    client_.oauthToken = pando::Utility::Utf8ToWide(held["oauthToken"].asString());
    client_.refreshToken = pando::Utility::Utf8ToWide(held["refreshToken"].asString());
    client_.loginUserName = L"13700137000";
    client_.mobilePhone = L"13700137000";

    CImportLegacyUserDialog* renewal = nullptr;
    // Replaces the dialog that would be shown with one the script can reach. renewal points to a
    // local object and is valid only while DoModal runs, so it is emptied straight afterwards. The
    // script goes on inside this inner modal loop.
    dialog.runLegacyUserImport = [this, &renewal](HWND owner) {
        CImportLegacyUserDialog shown(client_);
        renewal = &shown;
        shown.DoModal(owner);
        renewal = nullptr;
    };
    auto codeRequests = [this, kCodePath] {
        int count = 0;
        for (const Json::Value& request : standin_.Requests())
            count += request["path"].asString() == kCodePath ? 1 : 0;
        return count;
    };
    // Held by its own login, the request would never go while the dialog is
    // up: the step gives up after a while and closes it, so the test fails
    // instead of waiting for ever.
    bool gaveUp = false;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    const INT_PTR result = Run({
        Fill(L"13700137000", kPassword, Digits()),
        Press(IDOK),
        WaitFor([&renewal] { return renewal != nullptr && ::IsWindowVisible(renewal->m_hWnd); }),
        [&renewal] {
            renewal->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LEGACY_SEND_CODE, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(::GetDlgItem(renewal->m_hWnd, IDC_LEGACY_SEND_CODE)));
            return true;
        },
        WaitFor([&] {
            // The clock starts when this step is first tried, so the time the login took does not
            // count against the 30 seconds.
            if (!deadline)
                deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            gaveUp = std::chrono::steady_clock::now() > *deadline;
            // Waits for the request at the service and for the message after its reply; the
            // request alone would let the dialog close before its answer is shown.
            return gaveUp || (codeRequests() == 1 && !messages.empty());
        }),
        [&renewal] {
            // Ends the inner dialog, so that the login's callback can return and the login dialog
            // can end with its own result.
            renewal->EndDialog(IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(result, CLoginDlg::kLoggedIn);
    EXPECT_FALSE(gaveUp) << "the code request was held while the renewal dialog was up";
    EXPECT_EQ(1, codeRequests());
    // The message names the last four digits of 13700137000.
    EXPECT_EQ(messages, std::vector<std::wstring>{L"验证码已发送至尾号7000的手机"});
}

TEST_F(LoginDialog, ARefusedLoginShowsTheServersMessageAndUnlocksTheForm)
{
    bool lockedWhilePending = false;
    int resetDialogs = 0;
    // Counts instead of showing a dialog; the count must stay 0, since the link is clicked only
    // while the login is out.
    dialog.runForgotPassword = [&](HWND) { ++resetDialogs; };
    const INT_PTR result = Run({
        Fill(kAccount, L"wrong-password", Digits()),
        Tick(IDC_LOGIN_REMEMBER_ACCOUNT, true),
        Press(IDOK),
        Press(IDOK),  // Enter again while pending: nothing more is sent
        [&] {
            // Noted inside the modal loop while the reply is still out, because afterwards the
            // form is unlocked again.
            lockedWhilePending = !Enabled(IDOK) && !Enabled(IDC_LOGIN_BROWSE) && !Enabled(IDC_LOGIN_ACCOUNT) &&
                                 !Enabled(IDC_LOGIN_FORGOT_PASSWORD);
            // Sent although the link is disabled, to show that the dialog's own handler ignores it
            // too.
            ClickForgotPassword();
            return true;
        },
        WaitFor([&] { return !messages.empty(); }),
        WaitFor([&] {
            // Waited for separately from the message, so the test does not depend on which of the
            // two comes first.
            return Enabled(IDOK) && Enabled(IDC_LOGIN_BROWSE) && Enabled(IDC_LOGIN_CAPTCHA_INPUT) &&
                   Enabled(IDC_LOGIN_FORGOT_PASSWORD);
        }),
        Press(IDCANCEL),
    });
    EXPECT_EQ(result, CLoginDlg::kCancelled);
    EXPECT_TRUE(lockedWhilePending);
    EXPECT_EQ(0, resetDialogs) << "the reset dialog ran while the login was out";
    EXPECT_EQ(messages, (std::vector<std::wstring>{L"用户名或密码错误"}));
    // Nothing may be told to the model before the service has accepted the login.
    EXPECT_TRUE(session.events.empty());  // a refused login names no account
    EXPECT_EQ(LoginRequests(), 1);
    // The account is remembered, without a password ("保存密码" unticked).
    EXPECT_EQ(FileBytes(), "13800138000?\r\n");
}

TEST_F(LoginDialog, ChecksTheFormInOrderBeforeSendingAnything)
{
    // The account drop list takes the focus in its edit box.
    auto focusIs = [&](int id) {
        // Used as a step, so it waits until the focus has arrived; if it went elsewhere, the
        // script would not get past it. The id is copied because the outer lambda has returned by
        // the time the step runs.
        return [&, id] {
            HWND control = ::GetDlgItem(dialog.m_hWnd, id);
            return ::GetFocus() == control || ::IsChild(control, ::GetFocus());
        };
    };
    // Each round fills in one field more. With all three empty only the account is asked for, so
    // the checks stop at the first failure. The last round adds a space to the right digits, which
    // must be refused: the captcha is compared whole, without trimming.
    const INT_PTR result = Run({
        Fill(L"", L"", L""),
        Press(IDOK),
        focusIs(IDC_LOGIN_ACCOUNT),
        Fill(kAccount, L"", Digits()),
        Press(IDOK),
        focusIs(IDC_LOGIN_PASSWORD),
        Fill(kAccount, kPassword, L""),
        Press(IDOK),
        focusIs(IDC_LOGIN_CAPTCHA_INPUT),
        Fill(kAccount, kPassword, Digits() + L" "),
        Press(IDOK),
        Press(IDC_LOGIN_CLOSE),
    });
    EXPECT_EQ(result, CLoginDlg::kCancelled);
    // One message for each press of login. An empty captcha and a wrong one share the same text.
    EXPECT_EQ(messages, (std::vector<std::wstring>{L"请填写手机号", L"请填写密码", L"请填写正确的验证码",
                                                   L"请填写正确的验证码"}));
    EXPECT_TRUE(session.events.empty());
    EXPECT_EQ(LoginRequests(), 0);
    // The form is checked before the account is remembered, so a refused form leaves the file
    // alone.
    EXPECT_EQ(FileBytes(), "");
}

TEST_F(LoginDialog, BrowseEndsWith1007AndCancelWith2)
{
    // One dialog object is run three times, so a finished run must leave it fit for the next.
    EXPECT_EQ(Run({Press(IDC_LOGIN_BROWSE)}), CLoginDlg::kBrowseQuotes);
    // Fixes the number itself, so that code which compares with 1007 keeps working.
    EXPECT_EQ(CLoginDlg::kBrowseQuotes, 1007);
    EXPECT_EQ(Run({Press(IDCANCEL)}), CLoginDlg::kCancelled);
    EXPECT_EQ(Run({Press(IDC_LOGIN_CLOSE)}), CLoginDlg::kCancelled);
    EXPECT_TRUE(session.events.empty());
}

// A login given up (Esc, the close button) while its reply is held at the
// service: the late reply names no account and leaves the client's session
// as it was, none or another account's.
TEST_F(LoginDialog, ALoginGivenUpWhileItsReplyIsHeldLeavesTheSessionAsItWas)
{
    // closeButton is the command that ends the dialog, and sessionAccount says whose session the
    // client holds beforehand.
    struct Case {
        const char* name;
        int closeButton;
        const char* sessionAccount;  // "": no session before
    };
    const Case cases[] = {
        {"Esc without a session", IDCANCEL, ""},
        {"close without a session", IDC_LOGIN_CLOSE, ""},
        {"Esc over another account's session", IDCANCEL, "13900139000"},
        {"close over another account's session", IDC_LOGIN_CLOSE, "13900139000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table. Without a reset the login counted in the row before
        // would satisfy this row's wait before its own request was out.
        standin_.Reset();
        client_.ClearSession();
        // Gives the client a session the service knows, belonging to an account other than the one
        // typed in. The late reply must not replace its tokens.
        if (*c.sessionAccount != '\0') {
            const Json::Value before = standin_.Session(c.sessionAccount);
            client_.oauthToken = pando::Utility::Utf8ToWide(before["oauthToken"].asString());
            client_.refreshToken = pando::Utility::Utf8ToWide(before["refreshToken"].asString());
        }
        const std::wstring oauthBefore = client_.oauthToken;
        const std::wstring refreshBefore = client_.refreshToken;
        session.events.clear();
        messages.clear();
        Json::Value hold;
        hold["path"] = "/api/open/v1/user/login.html";
        hold["action"] = "hold";
        hold["gate"] = "login";
        standin_.Rule(hold);

        const INT_PTR result = Run({
            Fill(kAccount, kPassword, Digits()),
            Press(IDOK),
            WaitFor([&] { return LoginRequests() == 1; }),
            Press(c.closeButton),
        });
        EXPECT_EQ(result, CLoginDlg::kCancelled);
        // The reply has to arrive before the checks below mean anything: without it they would
        // hold merely because nothing had happened yet.
        ASSERT_TRUE(ReleaseTheLoginAndTakeItsReply());
        // GoogleTest evaluates the streamed part only when the check fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(session.events.empty()) << pando::Utility::WideToUtf8(session.events.front());
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(client_.oauthToken, oauthBefore);
        EXPECT_EQ(client_.refreshToken, refreshBefore);
        // A row without a session must still have none, and the other rows must still have theirs.
        EXPECT_EQ(client_.HoldsSession(), *c.sessionAccount != '\0');
    }
}

// Locking the form disables the control that had the focus, so no window
// holds it and the keys come to the dialog as system keys: Esc still gives
// the login up, whichever control the user left the focus on.
TEST_F(LoginDialog, EscClosesTheDialogWhileItsFormIsLocked)
{
    // Each of these is disabled by the lock, so each leaves the keyboard without a focused window
    // in its own way.
    const int focusedBeforeLogin[] = {IDC_LOGIN_ACCOUNT, IDC_LOGIN_PASSWORD, IDC_LOGIN_CAPTCHA_INPUT, IDOK};
    for (const int focused : focusedBeforeLogin) {
        SCOPED_TRACE(focused);
        standin_.Reset();
        client_.ClearSession();
        session.events.clear();
        messages.clear();
        HoldLogins();
        HWND keyTarget = nullptr;
        bool escLost = false;
        // Not started through Run, which expects the script to finish: here Esc should end the
        // dialog with two steps still unused.
        UserScript script(dialog, {
            Fill(kAccount, kPassword, Digits()),
            Focus(focused),
            Press(IDOK),
            WaitFor([&] { return LoginRequests() == 1 && !Enabled(focused); }),
            [&] {
                // The helper chooses the window the key goes to and returns it, and the test
                // checks that there was one.
                keyTarget = Testing::PostKeyAsTheSystemDoes(dialog.m_hWnd, VK_ESCAPE);
                return true;
            },
            // Reached only when the key was lost: the posted key goes before
            // the next tick.
            [&] {
                // Set only if the dialog survived the key. The step after it then closes the
                // dialog, so a lost key fails the test instead of leaving it hanging.
                escLost = true;
                return true;
            },
            Press(IDCANCEL),
        });
        const INT_PTR result = dialog.DoModal(nullptr);
        EXPECT_NE(keyTarget, nullptr);
        EXPECT_FALSE(escLost);
        EXPECT_EQ(result, CLoginDlg::kCancelled);
        // The reply still comes and is taken as a login given up.
        ASSERT_TRUE(ReleaseTheLoginAndTakeItsReply());
        EXPECT_TRUE(session.events.empty());
        EXPECT_TRUE(messages.empty());
        EXPECT_FALSE(client_.HoldsSession());
        EXPECT_EQ(LoginRequests(), 1);
    }
}

// The lock moves the focus nowhere, in particular not to the close button:
// Enter and Space (which press a focused button) then close nothing and
// send nothing, and the login's reply still ends the dialog.
TEST_F(LoginDialog, EnterOrSpaceWhileTheFormIsLockedClosesNothingAndSendsNoSecondLogin)
{
    // Keeps the form locked until the script releases the reply, so both keys fall within the
    // lock.
    HoldLogins();
    // Both flags start with the value that fails, so a step that did not run cannot pass for a
    // good result.
    bool focusTakenByAControl = true;
    bool openAfterEnter = false;
    const INT_PTR result = Run({
        Fill(kAccount, kPassword, Digits()),
        Focus(IDC_LOGIN_PASSWORD),
        Press(IDOK),
        WaitFor([&] { return LoginRequests() == 1 && !Enabled(IDOK); }),
        [&] {
            focusTakenByAControl = AnEnabledControlHasTheFocus();
            Testing::PostKeyAsTheSystemDoes(dialog.m_hWnd, VK_RETURN);
            return true;
        },
        [&] {
            // Reached only if Enter has not closed the dialog.
            openAfterEnter = true;
            Testing::PostKeyAsTheSystemDoes(dialog.m_hWnd, VK_SPACE);
            return true;
        },
        [&] {
            // Comes after Space has been posted. The result then tells the two endings apart: a
            // close by Space would give kCancelled, the reply gives kLoggedIn.
            standin_.Release("login");
            return true;
        },
    });
    EXPECT_FALSE(focusTakenByAControl);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(result, CLoginDlg::kLoggedIn);  // not closed by Space
    EXPECT_EQ(LoginRequests(), 1);
}

TEST_F(LoginDialog, OffersTheRememberedAccountsWithTheLastOnePreselected)
{
    // The file is written by the dialog's own methods, and lines is emptied afterwards, so that
    // what the run shows must have been read back from the file.
    dialog.AddAccount(L"A", L"pa");
    dialog.AddAccount(L"B", L"");
    dialog.AddAccount(L"C", L"pc");
    ASSERT_TRUE(dialog.WriteAccountFile(profile_));
    dialog.lines.clear();

    std::vector<std::wstring> entries;
    std::wstring preselected[3];
    std::wstring afterChoosingA[2];
    std::wstring afterChoosingB[2];
    // Words instead of a bool let two boxes be compared as one text such as "ticked/ticked".
    auto checked = [&](int id) {
        return std::wstring(::IsDlgButtonChecked(dialog.m_hWnd, id) == BST_CHECKED ? L"ticked" : L"unticked");
    };
    const INT_PTR result = Run({
        [&] {
            const int count = static_cast<int>(::SendMessageW(dialog.accountList, CB_GETCOUNT, 0, 0));
            for (int index = 0; index < count; ++index) {
                wchar_t text[64] = {};
                ::SendMessageW(dialog.accountList, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
                entries.push_back(text);
            }
            // Read before any choice is made, so these three show what the dialog filled in by
            // itself: the last account of the file, its password and both boxes.
            preselected[0] = Text(IDC_LOGIN_ACCOUNT);
            preselected[1] = Text(IDC_LOGIN_PASSWORD);
            preselected[2] = checked(IDC_LOGIN_REMEMBER_ACCOUNT) + L"/" + checked(IDC_LOGIN_SAVE_PASSWORD);
            return true;
        },
        Choose(0),
        [&] {
            afterChoosingA[0] = Text(IDC_LOGIN_PASSWORD);
            afterChoosingA[1] = checked(IDC_LOGIN_SAVE_PASSWORD);
            return true;
        },
        Choose(1),
        [&] {
            // Choosing B follows choosing A, so its empty password box shows that A's password was
            // removed and not merely left unset.
            afterChoosingB[0] = Text(IDC_LOGIN_PASSWORD);
            afterChoosingB[1] = checked(IDC_LOGIN_SAVE_PASSWORD);
            return true;
        },
        Press(IDCANCEL),
    });
    EXPECT_EQ(result, CLoginDlg::kCancelled);
    EXPECT_EQ(entries, (std::vector<std::wstring>{L"A", L"B", L"C"}));
    EXPECT_EQ(preselected[0], L"C");
    EXPECT_EQ(preselected[1], L"pc");
    EXPECT_EQ(preselected[2], L"ticked/ticked");
    EXPECT_EQ(afterChoosingA[0], L"pa");
    EXPECT_EQ(afterChoosingA[1], L"ticked");
    // B has no stored password: its box is emptied, "保存密码" stays as it was.
    EXPECT_EQ(afterChoosingB[0], L"");
    EXPECT_EQ(afterChoosingB[1], L"ticked");
}

// A remembered account and password past what their boxes show log in
// whole, as long as the boxes still show them as filled in.
TEST_F(LoginDialog, ARememberedAccountAndPasswordShownCutLogInWhole)
{
    // 1500 characters for the account and 1501 for the password, both past what a box shows. The
    // password starts with another letter, so the two cannot be mixed up.
    const std::wstring account(1500, L'6');
    const std::wstring password = L"p" + std::wstring(1500, L'w');
    Json::Value user;
    user["userName"] = pando::Utility::WideToUtf8(account);
    user["password"] = pando::Utility::WideToUtf8(password);
    standin_.AddUser(user);
    dialog.AddAccount(account, password);
    ASSERT_TRUE(dialog.WriteAccountFile(profile_));
    dialog.lines.clear();

    std::size_t shownAccount = 0;
    // Built without Run because the login should end the dialog during the wait. Only a message,
    // as after a refused login, lets the script go on to cancel, and the dialog then ends instead
    // of waiting for ever.
    UserScript script(dialog, {
        [&] {
            // Only the captcha is typed in. Writing to the other boxes would count as a change by
            // the user and replace the remembered texts.
            shownAccount = ATL::WindowText(::GetDlgItem(dialog.m_hWnd, IDC_LOGIN_ACCOUNT)).size();
            SetText(IDC_LOGIN_CAPTCHA_INPUT, Digits());
            return true;
        },
        Press(IDOK),
        WaitFor([&] { return !messages.empty(); }),
        Press(IDCANCEL),
    });
    const INT_PTR result = dialog.DoModal(nullptr);
    EXPECT_EQ(result, CLoginDlg::kLoggedIn) << (messages.empty() ? std::wstring() : messages[0]);
    // Proves that the box really was cut; otherwise the login would say nothing about texts longer
    // than their box.
    EXPECT_EQ(shownAccount, pando::Utility::kShownTextLimit);
    std::string sent;
    for (const Json::Value& request : standin_.Requests()) {
        if (request["path"].asString() == "/api/open/v1/user/login.html")
            sent = request["form"]["userName"].asString();
    }
    // Compared outside the macro, so a failure prints the length and not thousands of characters.
    EXPECT_TRUE(sent == pando::Utility::WideToUtf8(account)) << sent.size();
}

// The box decides whether the password is kept: a tick the user gave before
// choosing an account that has no stored password still counts at login.
TEST_F(LoginDialog, ATickedSavePasswordSurvivesChoosingAnAccountWithoutAStoredPassword)
{
    // One remembered account with nothing after the "?", so it has no stored password and is entry
    // 0 of the list.
    WriteFile("13800138000?\r\n");
    bool tickedAfterChoosing = false;
    EXPECT_EQ(Run({
                  Tick(IDC_LOGIN_SAVE_PASSWORD, true),
                  Choose(0),
                  [&] {
                      // Read right after the choice, so a box cleared by choosing is told apart
                      // from one that is ignored at login.
                      tickedAfterChoosing = ::IsDlgButtonChecked(dialog.m_hWnd, IDC_LOGIN_SAVE_PASSWORD) == BST_CHECKED;
                      return true;
                  },
                  Fill(kAccount, kPassword, Digits()),
                  Press(IDOK),
              }),
              CLoginDlg::kLoggedIn);
    EXPECT_TRUE(tickedAfterChoosing);
    const std::string bytes = FileBytes();
    // The line that had no password before now has one, in its protected form.
    EXPECT_EQ(bytes.rfind("13800138000?{DPAPI}", 0), 0u) << bytes;
}

TEST_F(LoginDialog, AnEmptyAccountFileLeavesTheFormEmpty)
{
    std::wstring state;
    Run({
        [&] {
            // One text for the whole form: the number of entries, the account, the password and
            // the two boxes, where 0 is BST_UNCHECKED. An empty form therefore reads "0|||00".
            state = std::to_wstring(::SendMessageW(dialog.accountList, CB_GETCOUNT, 0, 0)) + L"|" +
                    Text(IDC_LOGIN_ACCOUNT) + L"|" + Text(IDC_LOGIN_PASSWORD) + L"|" +
                    std::to_wstring(::IsDlgButtonChecked(dialog.m_hWnd, IDC_LOGIN_REMEMBER_ACCOUNT)) +
                    std::to_wstring(::IsDlgButtonChecked(dialog.m_hWnd, IDC_LOGIN_SAVE_PASSWORD));
            return true;
        },
        Press(IDCANCEL),
    });
    EXPECT_EQ(state, L"0|||00");
}

TEST_F(LoginDialog, LoggingInAgainMovesTheAccountLastAndUntickedRememberForgetsIt)
{
    // The account that logs in stands first here, so moving it to the end can be seen in the file.
    // The order matters, as the last line is the one preselected next time.
    WriteFile("13800138000?\r\nB?\r\n");
    EXPECT_EQ(Run({
                  Fill(kAccount, kPassword, Digits()),
                  Tick(IDC_LOGIN_REMEMBER_ACCOUNT, true),
                  Tick(IDC_LOGIN_SAVE_PASSWORD, false),
                  Press(IDOK),
              }),
              CLoginDlg::kLoggedIn);
    EXPECT_EQ(FileBytes(), "B?\r\n13800138000?\r\n");

    // The second run starts from the file the first one wrote. Unticking removes this account's
    // line alone and leaves B.
    EXPECT_EQ(Run({
                  Fill(kAccount, kPassword, Digits()),
                  Tick(IDC_LOGIN_REMEMBER_ACCOUNT, false),
                  Press(IDOK),
              }),
              CLoginDlg::kLoggedIn);
    EXPECT_EQ(FileBytes(), "B?\r\n");
}

TEST_F(LoginDialog, ShowsTheTitleTheCaptchaPictureAndTheSkinButtons)
{
    std::wstring windowText;
    LONG style = 0;
    LONG frameAboveClient = -1;
    std::wstring title;
    SIZE picture{};
    SIZE login{};
    bool registerShown = false;
    bool modes[4] = {};
    Run({
        [&] {
            wchar_t text[32] = {};
            ::GetWindowTextW(dialog.m_hWnd, text, 32);
            windowText = text;
            style = ::GetWindowLongW(dialog.m_hWnd, GWL_STYLE);
            RECT rect{};
            ::GetWindowRect(dialog.m_hWnd, &rect);
            POINT clientOrigin{0, 0};
            ::ClientToScreen(dialog.m_hWnd, &clientOrigin);
            // The height of the frame above the client area. A system title bar would add its own
            // height here, while a thin border adds at most SM_CYBORDER.
            frameAboveClient = clientOrigin.y - rect.top;
            title = Text(IDC_LOGIN_TITLE);
            ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, IDC_LOGIN_CAPTCHA_PICTURE), &rect);
            picture = {rect.right - rect.left, rect.bottom - rect.top};
            ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, IDOK), &rect);
            login = {rect.right - rect.left, rect.bottom - rect.top};
            // The visible state is read while the dialog runs, since its controls are gone once it
            // has ended.
            registerShown = ::IsWindowVisible(::GetDlgItem(dialog.m_hWnd, IDC_LOGIN_REGISTER)) != FALSE;
            modes[0] = Enabled(IDC_LOGIN_TRADE_ONLY);
            modes[1] = Enabled(IDC_LOGIN_QUOTES_TRADE);
            modes[2] = Enabled(IDC_LOGIN_SETTINGS);
            modes[3] = Enabled(IDC_LOGIN_SPEED_TEST);
            return true;
        },
        Press(IDCANCEL),
    });
    // Found by its text, drawn with its own caption band: a thin border and
    // no system title bar.
    EXPECT_EQ(windowText, L"登录");
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together. Masking with it and finding WS_BORDER
    // alone shows that there is a border but no caption.
    EXPECT_EQ(style & WS_CAPTION, WS_BORDER);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_LE(frameAboveClient, ::GetSystemMetrics(SM_CYBORDER));
    EXPECT_EQ(title.rfind(L"Ostrane", 0), 0u);
    EXPECT_EQ(picture.cx, 88);
    EXPECT_EQ(picture.cy, 29);
    EXPECT_EQ(login.cx, 120);
    EXPECT_EQ(login.cy, 30);
    EXPECT_TRUE(registerShown);
    // Of the four mode buttons only quotes with trade can be used; the other three are shown
    // disabled.
    EXPECT_FALSE(modes[0]);
    EXPECT_TRUE(modes[1]);
    EXPECT_FALSE(modes[2]);
    EXPECT_FALSE(modes[3]);
    // The digits the dialog expects are those of the seed, which is what lets the other tests type
    // them.
    EXPECT_EQ(dialog.captchaText, Digits());
}

TEST_F(LoginDialog, RegisterOpensTheWebServicesStartPage)
{
    std::vector<std::wstring> opened;
    // Shared by the whole process and holding a reference to a local list, so it is taken back
    // right after the run.
    Networking::RestApi::SetUrlOpener([&](const std::wstring& url) { opened.push_back(url); });
    Run({Press(IDC_LOGIN_REGISTER), Press(IDCANCEL)});
    Networking::RestApi::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::wstring>{standin_.BaseUrl() + L"/static/index.html"}));
}

TEST_F(LoginDialog, ForgotPasswordHidesTheFormWhileTheResetDialogRuns)
{
    std::vector<bool> visibleDuringReset;
    // Notes whether the form can be seen at the moment the reset dialog would be up.
    dialog.runForgotPassword = [&](HWND) { visibleDuringReset.push_back(::IsWindowVisible(dialog.m_hWnd) != FALSE); };
    bool visibleAfter = false;
    Run({
        [&] {
            ClickForgotPassword();
            visibleAfter = ::IsWindowVisible(dialog.m_hWnd) != FALSE;
            return true;
        },
        Press(IDCANCEL),
    });
    // Exactly one entry: the reset dialog ran once, with the form hidden.
    EXPECT_EQ(visibleDuringReset, std::vector<bool>{false});
    EXPECT_TRUE(visibleAfter);
}

}  // namespace
}  // namespace Dialogs
