// The registration dialog run modally in this process against the stand-in
// web service: page 1 to page 3, with a broker typed as a prefix (refused),
// completed from its number, no mediator, and the tokens left with the
// session.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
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

// Keeps what the dialog hands over, so that the tokens can still be compared after the dialog has
// closed.
class RecordingSession : public LoginSession {
public:
    // Left empty on purpose for the checks: a filled account can then only have come through
    // StoreSession.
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
              // Answering IDOK here keeps a message box from stopping the script, and the texts
              // collect in the order they were asked for.
              messages.push_back(request.text);
              return IDOK;
          }),
          dialog(client_, session)
    {
        // The test's own thread also runs DoModal, so results are handed over on the thread that
        // owns the dialog's windows.
        client_.SetResultThread(::GetCurrentThreadId());
        client_.SetLogWriter([](const std::string&) {});
        DialogPump::SetHandlers([this] { client_.DispatchResults(); }, nullptr);
        DialogPump::SetRequestCanceller([this](int id) { client_.CancelRequest(id); });
        // Must be in place before DoModal, since the tests compute the expected digits from the
        // same seed.
        CaptchaPicture::SetSeedForTests(kSeed);
    }
    // The pump's handlers and the seed outlive one test, and the handlers hold `this`. They are
    // cleared in the body, which runs before the members they use are destroyed.
    ~RegisterDialogTest() override
    {
        CaptchaPicture::SetSeedForTests(std::nullopt);
        DialogPump::SetHandlers(nullptr, nullptr);
        DialogPump::SetRequestCanceller(nullptr);
    }
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no dialog opens without a
        // web service behind it.
        ASSERT_TRUE(standin_.Running()) << "run through tests/standin/run_with.py --webservice (ctest does so)";
        standin_.Reset();
    }

    // Builds a step to run later. The arguments are captured by value because they are gone by
    // then, and the window handle is read inside the step because no window exists while the
    // script is being put together.
    Script::Step Type(int id, const std::wstring& text)
    {
        return [this, id, text] {
            ::SetDlgItemTextW(dialog.m_hWnd, id, text.c_str());
            return true;
        };
    }
    // Drops the list selection first, so that the dialog sees typed text rather than a chosen row,
    // then sets the text and sends the edit notification itself.
    Script::Step TypeBroker(const std::wstring& text)
    {
        return [this, text] {
            ::SendMessageW(dialog.brokerBox, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            ::SetWindowTextW(dialog.brokerBox, text.c_str());
            // SendMessage returns after the dialog's handler has run, so the next step can already
            // read a completed broker name.
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REGISTER_BROKER, CBN_EDITCHANGE),
                               reinterpret_cast<LPARAM>(dialog.brokerBox));
            return true;
        };
    }
    // Sends the command straight to the dialog, which gets it even if the button is hidden or
    // disabled. A step that depends on the page must therefore check Shown first.
    Script::Step Press(int id)
    {
        return [this, id] {
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
            return true;
        };
    }
    // The condition is itself the step: false means it is tried again on the next tick, until the
    // script's deadline.
    Script::Step WaitFor(std::function<bool()> condition) { return condition; }
    bool Shown(int id) const { return ::IsWindowVisible(::GetDlgItem(dialog.m_hWnd, id)) != FALSE; }
    // Reads at most 255 characters; a longer text comes back cut.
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
    // The first try types these digits reversed, so they must not read the same both ways. A new
    // kSeed has to keep that, or the first press would pass.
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
            // Gathered while the dialog is open, because its controls no longer exist once DoModal
            // has returned.
            pageTwoOnly = Shown(IDC_REGISTER_BROKER) && !Shown(IDC_REGISTER_PHONE) &&
                          !Shown(IDC_REGISTER_DONE_LOG_IN) && Text(IDC_REGISTER_PHONE_SHOWN) == L"13700137000";
            return true;
        },
        Press(IDC_REGISTER_SEND_CODE),
        WaitFor([&] {
            // Stores the text it tests, so the one that ended the wait is kept. The expected value
            // is 59 and not 60, as the button first changes with a tick that has already taken one
            // second off.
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
    // Checked first, so that a run ended by the deadline says at which step it stood before the
    // other checks fail.
    EXPECT_FALSE(script.RanOut()) << "ended by the script's deadline after " << script.StepsDone() << " of "
                                  << script.Steps() << " steps";
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(result, CRegisterStep1Dialog::kLogIn);
    EXPECT_TRUE(pageTwoOnly);
    EXPECT_EQ(countdownText, L"59秒后重新获取");
    EXPECT_EQ(completed, L"008 - 京华艺术品经纪有限公司");
    // One text for each refused press, in order: reversed captcha, missing SMS code, broker
    // prefix. Comparing the whole list also rules out any further box.
    EXPECT_EQ(messages, (std::vector<std::wstring>{L"请填写正确的验证码", L"请填写13700137000收到的短信验证码",
                                                   L"经纪商有误，请重新选择"}));
    EXPECT_EQ(session.account, L"13700137000");
    EXPECT_FALSE(session.oauthToken.empty());
    EXPECT_FALSE(session.refreshToken.empty());
    EXPECT_EQ(client_.oauthToken, session.oauthToken);

    // The count has to end at one: the presses that were refused must not have sent a
    // registration.
    int registrations = 0;
    for (const Json::Value& request : standin_.Requests()) {
        if (request["path"].asString() == "/api/open/v1/user/register.html") {
            ++registrations;
            EXPECT_EQ(request["form"]["brokerCode"].asString(), "008");
            // Needed beside the next check, because JsonCpp reads a missing member as null and
            // null as an empty string. Only isMember tells an empty mediator from one that was not
            // sent.
            EXPECT_TRUE(request["form"].isMember("mediator"));
            EXPECT_EQ(request["form"]["mediator"].asString(), "");
        }
    }
    EXPECT_EQ(registrations, 1);
}

// Broker 008 chosen first, then 010 by a pick from the list or by its number
// typed; 008's mediators answered before the change (one of them chosen) or
// held until 010's are in. The mediator rows are 010's alone, and "注册"
// sends 010 with one of its own mediators.
struct BrokerChange {
    const char* name;
    bool firstHeld;
    bool typed;
};

// gtest finds this by the type's namespace and prints the row's name in failures instead of its
// raw bytes.
void PrintTo(const BrokerChange& change, std::ostream* out)
{
    *out << change.name;
}

class RegisterBrokerChangeTest : public RegisterDialogTest, public ::testing::WithParamInterface<BrokerChange> {
protected:
    // CB_SELECTSTRING matches the beginning of a row, so "008" finds "008 - ...", and -1 searches
    // from the top. Selecting by message does not notify the parent, hence the CBN_SELCHANGE sent
    // after it.
    Script::Step SelectBroker(const std::wstring& number)
    {
        return [this, number] {
            ::SendMessageW(dialog.brokerBox, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(number.c_str()));
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REGISTER_BROKER, CBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(dialog.brokerBox));
            return true;
        };
    }
    std::vector<std::wstring> MediatorRows() const
    {
        std::vector<std::wstring> rows;
        const LRESULT count = ::SendMessageW(dialog.mediatorBox, CB_GETCOUNT, 0, 0);
        for (LRESULT index = 0; index < count; ++index) {
            wchar_t text[64] = {};
            // CB_GETLBTEXT takes no buffer size, so the length is asked first; below 64 leaves
            // room for the terminator. A longer row is added as an empty text and still counts.
            if (::SendMessageW(dialog.mediatorBox, CB_GETLBTEXTLEN, index, 0) < 64)
                ::SendMessageW(dialog.mediatorBox, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
            rows.push_back(text);
        }
        // Sorted so that the comparison does not depend on the box's order. By code unit "赵"
        // (8D75) comes before "陈" (9648), which is the order the test expects.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Writes through the reference when the step runs, so the string must outlive the script.
    Script::Step ChooseFirstMediator(std::wstring& chosen)
    {
        return [this, &chosen] {
            ::SendMessageW(dialog.mediatorBox, CB_SETCURSEL, 0, 0);
            chosen = Text(IDC_REGISTER_MEDIATOR);
            return true;
        };
    }
};

TEST_P(RegisterBrokerChangeTest, TheMediatorsAreAlwaysTheChosenBrokers)
{
    const BrokerChange change = GetParam();
    // The rule applies once, so it catches the request for 008's mediators and lets the later one
    // for 010's through.
    if (change.firstHeld) {
        Json::Value hold;
        hold["path"] = "/api/open/v1/user/getMediatorList.html";
        hold["action"] = "hold";
        hold["gate"] = "first";
        hold["times"] = 1;
        standin_.Rule(hold);
    }
    const std::wstring digits = CaptchaPicture::MakePlan(kSeed).text;
    std::vector<std::wstring> rowsAtRegister;
    std::wstring chosenFirst;
    std::wstring chosen;
    std::vector<Script::Step> steps = {
        Type(IDC_REGISTER_PHONE, L"13700137000"),
        Type(IDC_REGISTER_PASSWORD, L"abc123"),
        Type(IDC_REGISTER_PASSWORD_AGAIN, L"abc123"),
        Type(IDC_REGISTER_CAPTCHA_INPUT, digits),
        Press(IDC_REGISTER_NEXT),
        WaitFor([this] { return ::SendMessageW(dialog.brokerBox, CB_GETCOUNT, 0, 0) == 3; }),
        Type(IDC_REGISTER_SMS_CODE, L"123456"),
        SelectBroker(L"008"),
    };
    if (!change.firstHeld) {
        // Nothing pending means that 008's mediators are in the box and its first row can be
        // chosen.
        steps.push_back(WaitFor([this] { return client_.pendingRequests.empty(); }));
        steps.push_back(ChooseFirstMediator(chosenFirst));
    }
    steps.push_back(change.typed ? TypeBroker(L"010") : SelectBroker(L"010"));
    // With 008's request still at the gate, one pending request means that 010's answer has
    // arrived; without a gate the count falls to zero.
    const std::size_t held = change.firstHeld ? 1 : 0;
    steps.push_back(WaitFor([this, held] { return client_.pendingRequests.size() == held; }));
    if (change.firstHeld) {
        steps.push_back([this] {
            // Released only now, so that 008's answer arrives last, when it could overwrite 010's
            // rows.
            standin_.Release("first");
            return true;
        });
        steps.push_back(WaitFor([this] { return client_.pendingRequests.empty(); }));
    }
    steps.push_back([&] {
        rowsAtRegister = MediatorRows();
        return true;
    });
    steps.push_back(ChooseFirstMediator(chosen));
    // On page 2 this id submits the form and does not close the dialog.
    steps.push_back(Press(IDCANCEL));
    steps.push_back(WaitFor([this] { return Shown(IDC_REGISTER_DONE_LOG_IN); }));
    steps.push_back(Press(IDC_REGISTER_DONE_LOG_IN));
    Script script(dialog, std::move(steps));
    dialog.DoModal(nullptr);
    ASSERT_TRUE(script.Finished()) << "stopped after " << script.StepsDone() << " of " << script.Steps() << " steps";
    // The step that fills chosenFirst is left out when the first answer is held. In the other row
    // this proves that one of 008's mediators really was chosen before the change.
    EXPECT_EQ(chosenFirst.empty(), change.firstHeld);
    EXPECT_EQ(rowsAtRegister, (std::vector<std::wstring>{L"赵敏", L"陈杰"}));
    EXPECT_EQ(messages, std::vector<std::wstring>{});

    const std::map<std::wstring, std::string> numbers = {{L"赵敏", "M01001"}, {L"陈杰", "M01002"}};
    std::vector<Json::Value> registrations;
    for (const Json::Value& request : standin_.Requests()) {
        if (request["path"].asString() == "/api/open/v1/user/register.html")
            registrations.push_back(request["form"]);
    }
    // Fatal, because the checks below index the first registration.
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0]["brokerCode"].asString(), "010");
    const auto number = numbers.find(chosen);
    // A mediator that is not one of 010's is compared with a text no request carries, so the check
    // fails instead of passing on two empty values.
    EXPECT_EQ(registrations[0]["mediator"].asString(), number != numbers.end() ? number->second : "(none of 010's)");
}

// The generator turns each row's name into part of the test's name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, RegisterBrokerChangeTest,
                         ::testing::Values(BrokerChange{"FirstsMediatorChosenThenTyped", false, true},
                                           BrokerChange{"FirstHeldThenPicked", true, false},
                                           BrokerChange{"FirstHeldThenTyped", true, true}),
                         [](const ::testing::TestParamInfo<BrokerChange>& info) { return info.param.name; });

}  // namespace
}  // namespace Dialogs
