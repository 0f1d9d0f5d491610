// The registration dialog run modally in this process against the stand-in
// web service: page 1 to page 3, with a broker typed as a prefix (refused),
// completed from its number, no mediator, and the tokens left with the
// session.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "networking/CurlTransport.h"
#include "networking/RestApi.h"
#include "shell/login/CaptchaPicture.h"
#include "shell/login/LoginSession.h"
#include "shell/register/CRegisterStep1Dialog.h"
#include "tests/networking/StandinControl.h"
#include "tests/shell/signup/DialogScript.h"
#include "ui/DialogPump.h"

namespace Dialogs {
namespace {

constexpr std::uint32_t kSeed = 7;
using Script = Testing::DialogScript<CRegisterStep1Dialog>;

class RecordingSession : public LoginSession {
public:
    void SetLoginAccount(const std::wstring&) override {}
    void StoreSession(const std::wstring& account, const std::wstring& oauthToken,
                      const std::wstring& refreshToken) override
    {
        this->account = account;
        this->oauthToken = oauthToken;
        this->refreshToken = refreshToken;
    }
    std::wstring account;
    std::wstring oauthToken;
    std::wstring refreshToken;
};

class RegisterDialogTest : public ::testing::Test {
protected:
    RegisterDialogTest()
        : client_(standin_.BaseUrl(), std::make_unique<Networking::CurlTransport>()),
          boxes_([this](const ATL::MessageBoxRequest& request) {
              messages.push_back(request.text);
              return IDOK;
          }),
          dialog(client_, session)
    {
        client_.SetResultThread(::GetCurrentThreadId());
        client_.SetLogWriter([](const std::string&) {});
        DialogPump::SetHandlers([this] { client_.DispatchResults(); }, nullptr);
        DialogPump::SetRequestCanceller([this](int id) { client_.CancelRequest(id); });
        CaptchaPicture::SetSeedForTests(kSeed);
    }
    ~RegisterDialogTest() override
    {
        CaptchaPicture::SetSeedForTests(std::nullopt);
        DialogPump::SetHandlers(nullptr, nullptr);
        DialogPump::SetRequestCanceller(nullptr);
    }
    void SetUp() override
    {
        ASSERT_TRUE(standin_.Running()) << "run through tests/standin/run_with.py --webservice (ctest does so)";
        standin_.Reset();
    }

    Script::Step Type(int id, const std::wstring& text)
    {
        return [this, id, text] {
            ::SetDlgItemTextW(dialog.m_hWnd, id, text.c_str());
            return true;
        };
    }
    Script::Step TypeBroker(const std::wstring& text)
    {
        return [this, text] {
            ::SendMessageW(dialog.brokerBox, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            ::SetWindowTextW(dialog.brokerBox, text.c_str());
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REGISTER_BROKER, CBN_EDITCHANGE),
                               reinterpret_cast<LPARAM>(dialog.brokerBox));
            return true;
        };
    }
    Script::Step Press(int id)
    {
        return [this, id] {
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
            return true;
        };
    }
    Script::Step WaitFor(std::function<bool()> condition) { return condition; }
    bool Shown(int id) const { return ::IsWindowVisible(::GetDlgItem(dialog.m_hWnd, id)) != FALSE; }
    std::wstring Text(int id) const
    {
        wchar_t buffer[256] = {};
        ::GetDlgItemTextW(dialog.m_hWnd, id, buffer, 256);
        return buffer;
    }

    Networking::Testing::StandinControl standin_;
    Networking::RestApi client_;
    ATL::ScopedMessageBoxHandler boxes_;

public:
    std::vector<std::wstring> messages;
    RecordingSession session;
    CRegisterStep1Dialog dialog;
};

TEST_F(RegisterDialogTest, ThroughThePagesToPageThreeWithTheTokensInTheSession)
{
    const std::wstring digits = CaptchaPicture::MakePlan(kSeed).text;
    std::wstring completed;
    std::wstring countdownText;
    bool pageTwoOnly = false;
    Script script(dialog, {
        Type(IDC_REGISTER_PHONE, L"13700137000"),
        Type(IDC_REGISTER_PASSWORD, L"abc123"),
        Type(IDC_REGISTER_PASSWORD_AGAIN, L"abc123"),
        Type(IDC_REGISTER_CAPTCHA_INPUT, std::wstring(digits.rbegin(), digits.rend())),
        Press(IDC_REGISTER_NEXT),  // the digits in another order
        Type(IDC_REGISTER_CAPTCHA_INPUT, digits),
        Press(IDC_REGISTER_NEXT),
        WaitFor([this] { return ::SendMessageW(dialog.brokerBox, CB_GETCOUNT, 0, 0) == 3; }),
        [&] {
            pageTwoOnly = Shown(IDC_REGISTER_BROKER) && !Shown(IDC_REGISTER_PHONE) &&
                          !Shown(IDC_REGISTER_DONE_LOG_IN) && Text(IDC_REGISTER_PHONE_SHOWN) == L"13700137000";
            return true;
        },
        Press(IDC_REGISTER_SEND_CODE),
        WaitFor([&] {
            countdownText = Text(IDC_REGISTER_SEND_CODE);
            return countdownText != L"发送验证码";
        }),
        Press(IDCANCEL),  // no SMS code yet
        Type(IDC_REGISTER_SMS_CODE, L"123456"),
        TypeBroker(L"008 - 京华"),
        Press(IDCANCEL),  // a prefix of a broker
        TypeBroker(L"008"),
        [&] {
            completed = Text(IDC_REGISTER_BROKER);
            return true;
        },
        Press(IDCANCEL),
        WaitFor([this] { return Shown(IDC_REGISTER_DONE_LOG_IN); }),
        Press(IDC_REGISTER_DONE_LOG_IN),
    });
    const INT_PTR result = dialog.DoModal(nullptr);
    EXPECT_FALSE(script.RanOut()) << "ended by the script's deadline after " << script.StepsDone() << " of "
                                  << script.Steps() << " steps";
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(result, CRegisterStep1Dialog::kLogIn);
    EXPECT_TRUE(pageTwoOnly);
    EXPECT_EQ(countdownText, L"59秒后重新获取");
    EXPECT_EQ(completed, L"008 - 京华艺术品经纪有限公司");
    EXPECT_EQ(messages, (std::vector<std::wstring>{L"请填写正确的验证码", L"请填写13700137000收到的短信验证码",
                                                   L"经纪商有误，请重新选择"}));
    EXPECT_EQ(session.account, L"13700137000");
    EXPECT_FALSE(session.oauthToken.empty());
    EXPECT_FALSE(session.refreshToken.empty());
    EXPECT_EQ(client_.oauthToken, session.oauthToken);

    int registrations = 0;
    for (const Json::Value& request : standin_.Requests()) {
        if (request["path"].asString() == "/api/open/v1/user/register.html") {
            ++registrations;
            EXPECT_EQ(request["form"]["brokerCode"].asString(), "008");
            EXPECT_TRUE(request["form"].isMember("mediator"));
            EXPECT_EQ(request["form"]["mediator"].asString(), "");
        }
    }
    EXPECT_EQ(registrations, 1);
}

}  // namespace
}  // namespace Dialogs
