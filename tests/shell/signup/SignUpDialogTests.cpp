// The account-completion dialog run modally in this process against the
// stand-in web service (tests/standin/run_with.py starts one per process):
// loading, prefill of a complete account, checks, photos, submission, a
// refusal, and a close while the bank list is still on its way. Message
// boxes and file dialogs are answered through the window layer's funnels.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/TextConversion.h"
#include "foundation/TextCut.h"
#include "networking/CurlTransport.h"
#include "networking/RestApi.h"
#include "shell/signup/CSignUpDialog.h"
#include "tests/networking/StandinControl.h"
#include "tests/shell/signup/DialogScript.h"
#include "tests/shell/signup/JpegFixtures.h"
#include "tests/windowlayer/FocusRecorder.h"
#include "ui/DialogPump.h"

namespace Dialogs {
namespace {

namespace fs = std::filesystem;
using Script = Testing::DialogScript<CSignUpDialog>;

// Two provinces, the count the first test expects in the province box. The last city has no "a"
// member, so the data also include a city without areas.
constexpr const char* kAreaCodes = R"({"citylist": [
    {"p": "北京市", "c": [{"n": "北京市", "a": [{"s": "东城区"}, {"s": "朝阳区"}]}]},
    {"p": "广东省", "c": [{"n": "深圳市", "a": [{"s": "南山区"}]}, {"n": "广州市"}]}]})";

class SignUpDialogTest : public ::testing::Test {
protected:
    SignUpDialogTest()
        : folder_(fs::temp_directory_path() / ("ostrane-signup-" + std::to_string(::GetCurrentProcessId()))),
          client_(standin_.BaseUrl(), std::make_unique<Networking::CurlTransport>()),
          boxes_([this](const ATL::MessageBoxRequest& request) {
              messages.push_back(request.text);
              return IDOK;
          }),
          runs_([this](const ATL::ModalRunRequest& request) -> std::optional<INT_PTR> {
              if (request.templateId != 0) {
                  return std::nullopt;  // the dialog under test runs for real
              }
              // A run without a template id is taken to be the file dialog. Another dialog that
              // runs without a template would be cast wrongly here and needs a case of its own
              // first.
              auto* chooser = static_cast<WTL::CFileDialog*>(request.dialog);
              if (nextPhoto.empty()) {
                  return IDCANCEL;
              }
              wcsncpy(chooser->m_szFileName, nextPhoto.c_str(), MAX_PATH - 1);
              return IDOK;
          })
    {
        fs::create_directories(folder_);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a dialog reads it.
        std::ofstream(folder_ / "areacode.json", std::ios::binary) << kAreaCodes;
        client_.SetResultThread(::GetCurrentThreadId());
        client_.SetLogWriter([](const std::string&) {});
        // While DoModal holds this thread the test cannot call DispatchResults itself, so the pump
        // is given the call; otherwise no reply would reach the form.
        DialogPump::SetHandlers([this] { client_.DispatchResults(); }, nullptr);
        DialogPump::SetRequestCanceller([this](int id) { client_.CancelRequest(id); });
    }
    // The pump's handlers capture this fixture and the pump outlives it, so they are taken out
    // before the members they use are destroyed.
    ~SignUpDialogTest() override
    {
        DialogPump::SetHandlers(nullptr, nullptr);
        DialogPump::SetRequestCanceller(nullptr);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // The reset lets each test count its requests from zero and set its own rules.
    void SetUp() override
    {
        ASSERT_TRUE(standin_.Running()) << "run through tests/standin/run_with.py --webservice (ctest does so)";
        standin_.Reset();
    }

    // Puts tokens for the account straight into the client instead of going through its login.
    // kanpeki is set to false so that a later true can only come from what the dialog does.
    void LogIn(const std::string& userName)
    {
        const Json::Value tokens = standin_.Session(userName);
        client_.oauthToken = pando::Utility::Utf8ToWide(tokens["oauthToken"].asString());
        client_.refreshToken = pando::Utility::Utf8ToWide(tokens["refreshToken"].asString());
        client_.kanpeki = false;
    }

    // The script is built before DoModal, which returns only when the dialog has ended, and lives
    // until after it. The two checks tell two failures apart: a step that never came true before
    // the deadline, and a dialog that closed with steps still to run. A test that expects the
    // dialog to close early cannot use this and drives the script itself.
    INT_PTR Run(CSignUpDialog& dialog, std::vector<Script::Step> steps)
    {
        dialog.areaFilePath = (folder_ / "areacode.json").string();
        Script script(dialog, std::move(steps));
        const INT_PTR result = dialog.DoModal(nullptr);
        EXPECT_FALSE(script.RanOut()) << "ended by the script's deadline after " << script.StepsDone() << " of "
                                      << script.Steps() << " steps";
        EXPECT_TRUE(script.Finished()) << "the dialog ended before the script did";
        return result;
    }

    // Takes a path relative to the test's folder and creates its subfolders. The stream closes on
    // return, so the dialog finds a complete file.
    fs::path WritePhoto(const std::wstring& relative)
    {
        const fs::path path = folder_ / relative;
        fs::create_directories(path.parent_path());
        const Fixtures::Bytes jpeg = Fixtures::RedOverBlueJpeg(300, 200);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        return path;
    }

    // ---- what the user does
    Script::Step Press(CSignUpDialog& dialog, int id)
    {
        // SendMessage returns only after the handler has run, message boxes included, so the next
        // step sees the result. The command goes to the dialog directly and arrives even when the
        // button is disabled, which a mouse click would not.
        return [&dialog, id] {
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, id)));
            return true;
        };
    }
    Script::Step Type(CSignUpDialog& dialog, int id, const std::wstring& text)
    {
        // The text is captured by value because the step runs later, inside DoModal, when the
        // caller's argument may be gone. Setting it replaces whatever the field held, and works on
        // a disabled field too, so a test waits for FormOpen first.
        return [&dialog, id, text] {
            ::SetDlgItemTextW(dialog.m_hWnd, id, text.c_str());
            return true;
        };
    }
    Script::Step ChoosePhoto(CSignUpDialog& dialog, int id, const fs::path& path)
    {
        // The path is offered only during this one synchronous command, so a file dialog opened by
        // any other step is cancelled. An empty path here is how a test has the user cancel.
        return [this, &dialog, id, path] {
            nextPhoto = path.wstring();
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
            nextPhoto.clear();
            return true;
        };
    }
    Script::Step ChooseBank(CSignUpDialog& dialog, const std::wstring& name)
    {
        // CB_SELECTSTRING searches from the top for an item that begins with the name, and selects
        // it without sending CBN_SELCHANGE to the dialog. A name not yet in the list makes the
        // step return false, so it is not done.
        return [&dialog, name] {
            return ::SendMessageW(dialog.bankBox, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(name.c_str())) != CB_ERR;
        };
    }
    Script::Step WaitForMessages(std::size_t count)
    {
        // Counts everything recorded since `messages` was last cleared, not since this step began.
        return [this, count] { return messages.size() >= count; };
    }
    // The form is free to type in: the bank list and the account's data are in.
    // The stand-in's own bank list has six banks.
    static Script::Step FormOpen(CSignUpDialog& dialog, LRESULT banks = 6)
    {
        // Both halves are needed: the list fills before the account's data arrive, and only the
        // name field's state shows that those are in. A test that replaces the bank list passes
        // its own count. When the list fails to load this never comes true.
        return [&dialog, banks] {
            return ::SendMessageW(dialog.bankBox, CB_GETCOUNT, 0, 0) == banks &&
                   ::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDC_SIGNUP_REAL_NAME));
        };
    }
    // Of the controls the user fills in, those enabled.
    static std::vector<int> EnabledInputs(const CSignUpDialog& dialog)
    {
        // Kept in the order of kInputs, so a test can compare the result with kInputs itself to
        // say that everything is open.
        std::vector<int> enabled;
        for (const int id : kInputs) {
            if (::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, id))) {
                enabled.push_back(id);
            }
        }
        return enabled;
    }
    // The submit button is listed with the fields because it is locked and opened along with them.
    // Inputs the dialog keeps hidden, such as the province box, are left out.
    static inline const std::vector<int> kInputs = {
        IDC_SIGNUP_REAL_NAME,    IDC_SIGNUP_BANK,         IDC_SIGNUP_BRANCH,
        IDC_SIGNUP_BANK_NO,      IDC_SIGNUP_ID_NO,        IDC_SIGNUP_ID_PHOTO,
        IDC_SIGNUP_BANK_PHOTO,   IDC_SIGNUP_PAY_PASSWORD, IDC_SIGNUP_PAY_PASSWORD_AGAIN,
        IDOK,
    };

    static std::wstring Text(HWND window, int id)
    {
        // Holds 255 characters and the final null; anything longer comes back cut. The test with
        // 1500-character values therefore checks them in the submitted form.
        wchar_t buffer[256] = {};
        ::GetDlgItemTextW(window, id, buffer, 256);
        return buffer;
    }
    static std::wstring Text(HWND control) { return ATL::WindowText(control); }

    std::vector<Json::Value> RequestsTo(const std::string& path)
    {
        std::vector<Json::Value> found;
        for (const Json::Value& request : standin_.Requests()) {
            if (request["path"].asString() == path) {
                found.push_back(request);
            }
        }
        return found;
    }

    fs::path folder_;
    Networking::Testing::StandinControl standin_;
    Networking::RestApi client_;
    ATL::ScopedMessageBoxHandler boxes_;
    ATL::ScopedModalRunHandler runs_;

public:
    std::vector<std::wstring> messages;
    std::wstring nextPhoto;
};

constexpr const char* kPerfectPath = "/api/common/v1/user/perfect.html";
constexpr const char* kBankListPath = "/api/open/v1/basic/bank.html";
constexpr const char* kAccountDataPath = "/api/common/v1/account/userInfo.html";

// Submits five times, each time with one more gap closed: no name, no ID photo, no card photo,
// payment passwords that differ (135790 against 135791), and at last a complete form. The first
// four presses must each give their own message and send nothing.
TEST_F(SignUpDialogTest, AnIncompleteAccountIsCheckedCompletedWithTwoPhotosAndSubmitted)
{
    LogIn("13900139000");
    CSignUpDialog dialog(client_);
    const fs::path idPhoto = WritePhoto(L"\u8eab\u4efd\u8bc1\\id.jpg");  // "身份证"
    const fs::path cardPhoto = WritePhoto(L"card.jpg");
    bool hiddenAndPrepared = false;
    bool focusOnName = false;
    FocusRecorder focus;
    HIMAGELIST idThumbnail = nullptr;
    bool thumbnailKept = false;
    const INT_PTR result = Run(dialog, {
        FormOpen(dialog),
        [&] {
            const HWND w = dialog.m_hWnd;
            // Read while the dialog is up, since its windows are gone once DoModal returns. Two
            // provinces with none selected show that the area file was loaded but no choice made
            // for the user.
            hiddenAndPrepared = !::IsWindowVisible(::GetDlgItem(w, IDC_SIGNUP_CONTACT_GROUP)) &&
                                !::IsWindowVisible(::GetDlgItem(w, IDC_SIGNUP_PROVINCE)) &&
                                !::IsWindowVisible(::GetDlgItem(w, IDC_SIGNUP_ID_HAND_PHOTO)) &&
                                ::IsWindowVisible(::GetDlgItem(w, IDC_SIGNUP_ID_PHOTO)) &&
                                Text(w, IDC_SIGNUP_TIP_TELEPHONE) == L"4、如您存有疑问，请拨打400-000-0000。" &&
                                Text(dialog.idTypeBox) == L"身份证" &&
                                ::SendMessageW(dialog.provinceBox, CB_GETCOUNT, 0, 0) == 2 &&
                                ::SendMessageW(dialog.provinceBox, CB_GETCURSEL, 0, 0) == CB_ERR;
            // Drops the focus changes of opening the dialog, so Last() reports only what the
            // submission does.
            focus.Clear();
            return true;
        },
        Press(dialog, IDOK),
        [&] {
            focusOnName = focus.Last() == ::GetDlgItem(dialog.m_hWnd, IDC_SIGNUP_REAL_NAME);
            return true;
        },
        Type(dialog, IDC_SIGNUP_REAL_NAME, L"李四"),
        ChooseBank(dialog, L"招商银行"),
        Type(dialog, IDC_SIGNUP_BRANCH, L"深圳南山支行"),
        Type(dialog, IDC_SIGNUP_BANK_NO, L"6225880212345678"),
        Type(dialog, IDC_SIGNUP_ID_NO, L"440301199001011234"),
        Press(dialog, IDOK),
        ChoosePhoto(dialog, IDC_SIGNUP_ID_PHOTO, idPhoto),
        [&] {
            idThumbnail = dialog.idPhotoButton.GetImageList();
            return true;
        },
        ChoosePhoto(dialog, IDC_SIGNUP_ID_PHOTO, {}),  // cancelled: the photo stays
        [&] {
            // The null check matters: if no thumbnail had ever been set, two null handles would
            // compare equal and the test would pass.
            thumbnailKept = idThumbnail != nullptr && dialog.idPhotoButton.GetImageList() == idThumbnail;
            return true;
        },
        Press(dialog, IDOK),
        ChoosePhoto(dialog, IDC_SIGNUP_BANK_PHOTO, cardPhoto),
        Type(dialog, IDC_SIGNUP_PAY_PASSWORD, L"135790"),
        Type(dialog, IDC_SIGNUP_PAY_PASSWORD_AGAIN, L"135791"),
        Press(dialog, IDOK),
        Type(dialog, IDC_SIGNUP_PAY_PASSWORD_AGAIN, L"135790"),
        Press(dialog, IDOK),
    });
    EXPECT_EQ(result, CSignUpDialog::kSubmitted);
    EXPECT_TRUE(hiddenAndPrepared);
    EXPECT_TRUE(focusOnName);
    EXPECT_TRUE(thumbnailKept);
    EXPECT_EQ(messages, (std::vector<std::wstring>{L"请填写真实姓名！", L"请上传身份证正面照片！",
                                                   L"请上传银行卡正面照片！", L"请校验支付密码！", L"提交成功"}))
        << messages.size();
    EXPECT_TRUE(client_.kanpeki);
    EXPECT_EQ(dialog.idPhotoPath, idPhoto.wstring());
    EXPECT_EQ(dialog.bankPhotoPath, cardPhoto.wstring());

    const std::vector<Json::Value> sent = RequestsTo(kPerfectPath);
    // One request for five presses of the submit button: the four failed checks stopped before the
    // network.
    ASSERT_EQ(sent.size(), 1u);
    const Json::Value& form = sent[0]["form"];
    EXPECT_EQ(form["realName"].asString(), "李四");
    // The user picked the bank by name; the form carries its code.
    EXPECT_EQ(form["bankCode"].asString(), "CMB");
    EXPECT_EQ(form["bankNo"].asString(), "6225880212345678");
    EXPECT_FALSE(form["idPic"].asString().empty());
    EXPECT_FALSE(form["bankPic"].asString().empty());
    EXPECT_EQ(form["idBackPic"].asString(), "");
    EXPECT_EQ(form["idHandPic"].asString(), "");
    for (const char* hidden : {"province", "city", "area", "zipCode", "address", "email"}) {
        // Reading a missing member of a const Json::Value also gives an empty string, so isMember
        // is what proves that the hidden fields are sent, though empty.
        EXPECT_TRUE(form.isMember(hidden)) << hidden;
        EXPECT_EQ(form[hidden].asString(), "") << hidden;
    }
}

// What the account's data hold past what a control shows goes back whole:
// the hidden zip code, address and e-mail as the reply gave them, and the
// code of the bank the data name, whose name the bank box shows cut (where
// the cut drops a surrogate pair, or leaves two names alike), or whose name
// another bank of the list has too.
TEST_F(SignUpDialogTest, TheAccountsLongValuesGoBackWholeAndItsBankByItsRow)
{
    const std::size_t bound = pando::Utility::kShownTextLimit;
    // One character outside the basic plane, held as two wchar_t units on Windows; half of it
    // alone is not valid text.
    const std::wstring pair{wchar_t(0xD83D), wchar_t(0xDE00)};
    // The names are built around the display limit. In PAIR the surrogate pair starts at index
    // bound - 2, so keeping just bound - 1 units would split it. SA and SB agree in their first
    // bound - 1 units and differ only in the next one. RCB1 and RCB2 have the same name in full,
    // so only the row can tell them apart.
    const struct {
        std::wstring name;
        const char* code;
    } banks[] = {
        {L"招商银行", "CMB"},
        {L"中国银行", "BOC"},
        {std::wstring(1500, L'农'), "LONG"},
        {std::wstring(bound - 2, L'银') + pair + std::wstring(500, L'行'), "PAIR"},
        {std::wstring(bound - 1, L'银') + L"甲" + std::wstring(500, L'行'), "SA"},
        {std::wstring(bound - 1, L'银') + L"乙" + std::wstring(500, L'行'), "SB"},
        {L"农村商业银行", "RCB1"},
        {L"农村商业银行", "RCB2"},
    };
    const std::string zipCode(1500, '1');
    const std::string address = "深圳市" + std::string(1500, 'x') + "号";
    const std::string email = std::string(1500, 'm') + "@example.com";
    const fs::path photo = WritePhoto(L"photo.jpg");
    // No step chooses a bank, so the code sent has to come from the account's own data. A lookup
    // by name would give one answer for both RCB1 and RCB2, and one of the two turns would fail.
    for (const char* accountsBank : {"LONG", "PAIR", "SA", "SB", "RCB1", "RCB2"}) {
        SCOPED_TRACE(accountsBank);
        standin_.Reset();
        messages.clear();
        Json::Value list;
        list["list"] = Json::Value(Json::arrayValue);
        for (const auto& bank : banks) {
            Json::Value record;
            record["bankCode"] = bank.code;
            record["bankName"] = pando::Utility::WideToUtf8(bank.name);
            list["list"].append(record);
        }
        Json::Value banksReply;
        banksReply["path"] = kBankListPath;
        banksReply["action"] = "reply";
        banksReply["code"] = 0x9999;
        banksReply["data"] = list;
        standin_.Rule(banksReply);
        Json::Value refusal;
        refusal["path"] = kPerfectPath;
        refusal["action"] = "failure";
        refusal["code"] = 40200;
        refusal["message"] = "资料有误";
        standin_.Rule(refusal);
        Json::Value user;
        user["userName"] = "13600136000";
        user["password"] = "666666";
        // An account already complete could not be submitted, so this one is marked incomplete
        // although its fields are filled.
        user["kanpeki"] = false;
        user["realName"] = "王五";
        user["idNo"] = "440301199001011234";
        user["bankCode"] = accountsBank;
        user["bankNo"] = "6225880212345678";
        user["branch"] = "深圳南山支行";
        user["zipCode"] = zipCode;
        user["address"] = address;
        user["email"] = email;
        // The user has to exist before LogIn asks for a session under that name.
        standin_.AddUser(user);
        LogIn("13600136000");

        CSignUpDialog dialog(client_);
        const INT_PTR result = Run(dialog, {
            FormOpen(dialog, static_cast<LRESULT>(std::size(banks))),
            ChoosePhoto(dialog, IDC_SIGNUP_ID_PHOTO, photo),
            ChoosePhoto(dialog, IDC_SIGNUP_BANK_PHOTO, photo),
            Type(dialog, IDC_SIGNUP_PAY_PASSWORD, L"135790"),
            Type(dialog, IDC_SIGNUP_PAY_PASSWORD_AGAIN, L"135790"),
            Press(dialog, IDOK),
            WaitForMessages(1),
            Press(dialog, IDCANCEL),
        });
        EXPECT_EQ(result, CSignUpDialog::kClosed);
        EXPECT_EQ(messages, std::vector<std::wstring>{L"资料有误"});
        const std::vector<Json::Value> sent = RequestsTo(kPerfectPath);
        ASSERT_EQ(sent.size(), 1u);
        const Json::Value& form = sent[0]["form"];
        EXPECT_EQ(form["bankCode"].asString(), accountsBank);
        // Compared inside EXPECT_TRUE with only the size printed, so a failure does not fill the
        // log with 1500 characters.
        EXPECT_TRUE(form["zipCode"].asString() == zipCode) << form["zipCode"].asString().size();
        EXPECT_TRUE(form["address"].asString() == address) << form["address"].asString().size();
        EXPECT_TRUE(form["email"].asString() == email) << form["email"].asString().size();
        EXPECT_EQ(form["realName"].asString(), "王五");
    }
}

// The account's data come after the bank list and fill the form: until they
// are in, nothing can be typed that they would overwrite.
TEST_F(SignUpDialogTest, TheFormOpensOnlyWithTheAccountsDataSoWhatIsTypedStays)
{
    LogIn("13900139000");
    Json::Value rule;
    rule["path"] = kAccountDataPath;
    rule["action"] = "hold";
    rule["gate"] = "account";
    standin_.Rule(rule);
    CSignUpDialog dialog(client_);
    std::vector<int> enabledWhileHeld;
    std::vector<int> enabledOnceIn;
    std::map<int, std::wstring> typed;
    const INT_PTR result = Run(dialog, {
        [&] {
            // Waits until the bank list is in and the account's data have been asked for. From
            // here only the held reply is missing, so the next step looks at exactly that state.
            return ::SendMessageW(dialog.bankBox, CB_GETCOUNT, 0, 0) == 6 && !RequestsTo(kAccountDataPath).empty();
        },
        [&] {
            // Sampled before the release; in the other order the reply could open the form first.
            enabledWhileHeld = EnabledInputs(dialog);
            standin_.Release("account");
            return true;
        },
        FormOpen(dialog),
        Type(dialog, IDC_SIGNUP_REAL_NAME, L"李四"),
        Type(dialog, IDC_SIGNUP_BRANCH, L"深圳南山支行"),
        Type(dialog, IDC_SIGNUP_BANK_NO, L"6225880212345678"),
        Type(dialog, IDC_SIGNUP_ID_NO, L"440301199001011234"),
        [this] { return client_.pendingRequests.empty(); },
        [&] {
            // The step before waited for pendingRequests to be empty, so no reply is left that
            // could still overwrite the typed text when it is read here.
            enabledOnceIn = EnabledInputs(dialog);
            for (const int id : {IDC_SIGNUP_REAL_NAME, IDC_SIGNUP_BRANCH, IDC_SIGNUP_BANK_NO, IDC_SIGNUP_ID_NO}) {
                typed[id] = Text(dialog.m_hWnd, id);
            }
            return true;
        },
        Press(dialog, IDCANCEL),
    });
    EXPECT_EQ(result, CSignUpDialog::kClosed);
    EXPECT_EQ(enabledWhileHeld, std::vector<int>{}) << "open before the account's data are in";
    EXPECT_EQ(enabledOnceIn, kInputs);
    EXPECT_EQ(typed, (std::map<int, std::wstring>{{IDC_SIGNUP_REAL_NAME, L"李四"},
                                                  {IDC_SIGNUP_BRANCH, L"深圳南山支行"},
                                                  {IDC_SIGNUP_BANK_NO, L"6225880212345678"},
                                                  {IDC_SIGNUP_ID_NO, L"440301199001011234"}}));
    EXPECT_TRUE(messages.empty());
}

// A loading reply that fails still frees the form, empty: the bank list's
// failure says so, the account data's is silent.
TEST_F(SignUpDialogTest, AFailedLoadingReplyStillOpensTheFormEmpty)
{
    // The last column is the number of requests for the account's data. They are asked for after
    // the bank list, so a failed list means none, while in the second case the request is made
    // once and itself fails.
    const struct {
        const char* path;
        std::vector<std::wstring> messages;
        std::size_t accountDataAsked;
    } cases[] = {
        {kBankListPath, {L"查询失败"}, 0},
        {kAccountDataPath, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        standin_.Reset();
        messages.clear();
        LogIn("13900139000");
        Json::Value rule;
        rule["path"] = c.path;
        rule["action"] = "failure";
        rule["code"] = 40200;
        rule["message"] = "查询失败";
        standin_.Rule(rule);
        CSignUpDialog dialog(client_);
        std::vector<int> enabled;
        // A value the field would not hold, so the empty name expected below must really have been
        // read from the control.
        std::wstring name = L"-";
        const INT_PTR result = Run(dialog, {
            [&] { return ::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDOK)) != FALSE; },
            [&] {
                // The step before waits for the submit button, not for FormOpen, which needs a
                // filled bank list and would never come true in the first case.
                enabled = EnabledInputs(dialog);
                name = Text(dialog.m_hWnd, IDC_SIGNUP_REAL_NAME);
                return true;
            },
            Press(dialog, IDCANCEL),
        });
        EXPECT_EQ(result, CSignUpDialog::kClosed);
        EXPECT_EQ(enabled, kInputs);
        EXPECT_EQ(name, L"");
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(RequestsTo(kAccountDataPath).size(), c.accountDataAsked);
        EXPECT_TRUE(client_.pendingRequests.empty());
    }
}

// The trade window locked while the form was open (its lock clears the
// client's session): "提交" sends nothing without a session and closes the
// form, which gives way to the lock panel.
TEST_F(SignUpDialogTest, ASubmissionAfterTheSessionWentSendsNothingAndCloses)
{
    LogIn("13900139000");
    CSignUpDialog dialog(client_);
    const fs::path idPhoto = WritePhoto(L"id.jpg");
    const fs::path cardPhoto = WritePhoto(L"card.jpg");
    std::size_t sentBefore = 0;
    // A result of the test's own, given only by the last step, so a form that wrongly stayed open
    // is told from one that closed itself with kClosed.
    constexpr int kStillOpen = 99;
    dialog.areaFilePath = (folder_ / "areacode.json").string();
    // Run is not used because it expects every step to finish. Here the dialog should end at the
    // submit press, which leaves the last step undone.
    Script script(dialog, {
        FormOpen(dialog),
        Type(dialog, IDC_SIGNUP_REAL_NAME, L"李四"),
        ChooseBank(dialog, L"招商银行"),
        Type(dialog, IDC_SIGNUP_BRANCH, L"深圳南山支行"),
        Type(dialog, IDC_SIGNUP_BANK_NO, L"6225880212345678"),
        Type(dialog, IDC_SIGNUP_ID_NO, L"440301199001011234"),
        ChoosePhoto(dialog, IDC_SIGNUP_ID_PHOTO, idPhoto),
        ChoosePhoto(dialog, IDC_SIGNUP_BANK_PHOTO, cardPhoto),
        Type(dialog, IDC_SIGNUP_PAY_PASSWORD, L"135790"),
        Type(dialog, IDC_SIGNUP_PAY_PASSWORD_AGAIN, L"135790"),
        [&] {
            // The form is complete and valid by now, so the missing session is the only reason
            // left not to send it. The count is taken after the session is cleared, to cover just
            // what the press causes.
            client_.ClearSession();
            sentBefore = standin_.Requests().size();
            return true;
        },
        Press(dialog, IDOK),
        // Reached only by a form that stayed open: its reply, then the end.
        [&] {
            // False until a message appears, so the form is closed only after it has shown its
            // reply.
            if (messages.empty())
                return false;
            dialog.CloseDialog(kStillOpen);
            return true;
        },
    });
    const INT_PTR result = dialog.DoModal(nullptr);
    EXPECT_FALSE(script.RanOut()) << "ended by the script's deadline after " << script.StepsDone() << " steps";
    EXPECT_EQ(result, CSignUpDialog::kClosed);
    EXPECT_TRUE(RequestsTo(kPerfectPath).empty());
    // Compares all requests, not only submissions, so a call to another path would show too.
    EXPECT_EQ(sentBefore, standin_.Requests().size());
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_FALSE(client_.kanpeki);
}

TEST_F(SignUpDialogTest, ACompleteAccountShowsItsDataAndCannotBeSubmitted)
{
    LogIn("13800138000");
    CSignUpDialog dialog(client_);
    std::map<std::string, std::wstring> shown;
    // Starts as the wrong answer, so the check below fails if the step that reads the button never
    // runs.
    bool submitEnabled = true;
    const INT_PTR result = Run(dialog, {
        FormOpen(dialog),
        [&] { return Text(dialog.m_hWnd, IDC_SIGNUP_REAL_NAME) != L""; },
        [&] {
            const HWND w = dialog.m_hWnd;
            // Taken once the name has appeared, which the step before waits for, so the account's
            // data are already in the form. The three area boxes can show a choice only because
            // the constructor's area file holds that province, city and area.
            shown = {{"bank", Text(dialog.bankBox)},
                     {"branch", Text(w, IDC_SIGNUP_BRANCH)},
                     {"idNo", Text(w, IDC_SIGNUP_ID_NO)},
                     {"pay", Text(w, IDC_SIGNUP_PAY_PASSWORD)},
                     {"payAgain", Text(w, IDC_SIGNUP_PAY_PASSWORD_AGAIN)},
                     {"province", Text(dialog.provinceBox)},
                     {"city", Text(dialog.cityBox)},
                     {"area", Text(dialog.areaBox)}};
            submitEnabled = ::IsWindowEnabled(::GetDlgItem(w, IDOK)) != FALSE;
            return true;
        },
        Press(dialog, IDOK),  // Enter: nothing is sent
        Press(dialog, IDCANCEL),
    });
    EXPECT_EQ(result, CSignUpDialog::kClosed);
    EXPECT_FALSE(submitEnabled);
    EXPECT_EQ(shown["bank"], L"中国工商银行");
    EXPECT_EQ(shown["branch"], L"北京朝阳支行");
    EXPECT_EQ(shown["idNo"], L"110101198001010011");
    // Reading an edit control from its own process gives its real text, not the mask drawn over
    // it, so the eight asterisks are the field's content and not the account's password.
    EXPECT_EQ(shown["pay"], L"********");
    EXPECT_EQ(shown["payAgain"], L"********");
    EXPECT_EQ(shown["province"], L"北京市");
    EXPECT_EQ(shown["city"], L"北京市");
    EXPECT_EQ(shown["area"], L"朝阳区");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(RequestsTo(kPerfectPath).empty());
}

// The card number 123 gets past the dialog's own checks and draws the message about its format.
// Using one photo for both pictures also shows that the form accepts the same file twice.
TEST_F(SignUpDialogTest, ARefusalShowsTheServersMessageAndUnlocksTheForm)
{
    LogIn("13900139000");
    CSignUpDialog dialog(client_);
    const fs::path photo = WritePhoto(L"photo.jpg");
    bool unlocked = false;
    const INT_PTR result = Run(dialog, {
        FormOpen(dialog),
        Type(dialog, IDC_SIGNUP_REAL_NAME, L"李四"),
        ChooseBank(dialog, L"中国银行"),
        Type(dialog, IDC_SIGNUP_BRANCH, L"支行"),
        Type(dialog, IDC_SIGNUP_BANK_NO, L"123"),
        Type(dialog, IDC_SIGNUP_ID_NO, L"440301199001011234"),
        ChoosePhoto(dialog, IDC_SIGNUP_ID_PHOTO, photo),
        ChoosePhoto(dialog, IDC_SIGNUP_BANK_PHOTO, photo),  // the same file for both
        Type(dialog, IDC_SIGNUP_PAY_PASSWORD, L"135790"),
        Type(dialog, IDC_SIGNUP_PAY_PASSWORD_AGAIN, L"135790"),
        Press(dialog, IDOK),
        WaitForMessages(1),
        [&] {
            // Looks at the button and at the field the user has to correct; with either still
            // locked, the user could not try again.
            unlocked = ::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDOK)) &&
                       ::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDC_SIGNUP_BANK_NO));
            return true;
        },
        Press(dialog, IDCANCEL),
    });
    EXPECT_EQ(result, CSignUpDialog::kClosed);
    EXPECT_EQ(messages, std::vector<std::wstring>{L"银行卡号格式错误"});
    EXPECT_TRUE(unlocked);
    EXPECT_FALSE(client_.kanpeki);
}

TEST_F(SignUpDialogTest, AnAreaFileNestedTooDeepForTheReaderLeavesTheAreasEmptyAndTheDialogGoesOn)
{
    // Overwrites the constructor's area file before Run hands its path to the dialog. Each of the
    // 5000 brackets is closed again, so the text is well-formed and only its depth can stop the
    // reader.
    std::ofstream(folder_ / "areacode.json", std::ios::binary)
        << R"({"citylist": [{"p": "广东省", "c": )" << std::string(5000, '[') << std::string(5000, ']') << "}]}";
    LogIn("13900139000");
    CSignUpDialog dialog(client_);
    // Not a possible count, so the 0 expected below has to come from the box itself.
    LRESULT provinces = -1;
    const INT_PTR result = Run(dialog, {
        FormOpen(dialog),
        [&] {
            // Reached only after FormOpen, so the bank list and the account's data have loaded in
            // spite of the unreadable area file.
            provinces = ::SendMessageW(dialog.provinceBox, CB_GETCOUNT, 0, 0);
            return true;
        },
        Press(dialog, IDCANCEL),
    });
    EXPECT_EQ(result, CSignUpDialog::kClosed);
    EXPECT_EQ(provinces, 0);
    EXPECT_TRUE(messages.empty());
}

// The dialog is closed and destroyed while its first request is unanswered, and only then is the
// reply let go. A callback that still ran would work on an object that no longer exists.
TEST_F(SignUpDialogTest, ClosingWhileTheBankListIsHeldRunsNoCallbackAfterItsRelease)
{
    LogIn("13900139000");
    Json::Value rule;
    rule["path"] = kBankListPath;
    rule["action"] = "hold";
    rule["gate"] = "banks";
    standin_.Rule(rule);
    {
        // The inner block ends the dialog's life before the release below; without it the dialog
        // would live to the end of the test and a late callback would still find it.
        CSignUpDialog dialog(client_);
        bool lockedWhileLoading = false;
        const INT_PTR result = Run(dialog, {
            [&] {
                // With the bank list held, neither typing nor submitting may be possible yet.
                lockedWhileLoading = !::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDC_SIGNUP_REAL_NAME)) &&
                                     !::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDOK));
                return true;
            },
            [&] {
                // The close button belongs to group 0 too: the window's own
                // close path still works.
                dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                return true;
            },
        });
        EXPECT_EQ(result, CSignUpDialog::kClosed);
        EXPECT_TRUE(lockedWhileLoading);
    }
    standin_.Release("banks");
    // No modal loop runs any more, so the test dispatches results itself, for at most 50 turns of
    // 50 ms, about 2.5 seconds. If the request is already gone from pendingRequests the loop ends
    // at once.
    for (int i = 0; i < 50 && !client_.pendingRequests.empty(); ++i) {
        ::Sleep(50);
        client_.DispatchResults();
    }
    // One more pass for a result that was queued after the loop's last look.
    client_.DispatchResults();
    EXPECT_TRUE(client_.pendingRequests.empty());
    EXPECT_TRUE(messages.empty());
    // The account's data are asked for after the bank list arrives, so a request here would be the
    // trace of a callback that ran after the close.
    EXPECT_TRUE(RequestsTo(kAccountDataPath).empty());
}

}  // namespace
}  // namespace Dialogs
