// The bank-card panel created as a child of a test window, against the
// stand-in web service: the bank list and the account's card on showing
// (the form opening for typing only once both are in),
// the photo choice with a JPEG, files that do not decode and a cancelled
// choice, the checks and the submission.
#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PanelTestHost.h"
#include "foundation/TextConversion.h"
#include "foundation/TextCut.h"
#include "networking/ResultCodes.h"
#include "tests/shell/signup/JpegFixtures.h"
#include "trade/panels/CTradeModifyBankCardPanel.h"

namespace Views::Trade::Testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBanks = "/api/open/v1/basic/bank.html";
constexpr const char* kUserInfo = "/api/common/v1/account/userInfo.html";
constexpr const char* kUpdate = "/api/common/v1/account/doUpdateBankCard.html";

class BankCardPanel : public PanelTestHost {
protected:
    BankCardPanel()
        : folder_(fs::temp_directory_path() / ("ostrane-card-" + std::to_string(::GetCurrentProcessId()))),
          runs_([this](const ATL::ModalRunRequest& request) -> std::optional<INT_PTR> {
              auto* chooser = static_cast<WTL::CFileDialog*>(request.dialog);
              if (chosenFile.empty()) {
                  return IDCANCEL;
              }
              wcsncpy(chooser->m_szFileName, chosenFile.c_str(), MAX_PATH - 1);
              return IDOK;
          })
    {
        fs::create_directories(folder_);
    }

    ~BankCardPanel() override
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path Write(const std::wstring& name, const Fixtures::Bytes& bytes)
    {
        const fs::path path = folder_ / name;
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    void CreateShown(CTradeModifyBankCardPanel& panel)
    {
        ASSERT_NE(panel.Create(parent), nullptr);
        panel.Show(SW_SHOW);
        ASSERT_TRUE(PumpUntilAnswered(kUserInfo, FormsTo(kUserInfo).size() + 1));
    }

    std::wstring Choose(CTradeModifyBankCardPanel& panel, const fs::path& path)
    {
        chosenFile = path.wstring();
        Click(panel.m_hWnd, IDC_BANK_CARD_PHOTO);
        return panel.photoPath;
    }

    static std::wstring SelectedBank(HWND panel)
    {
        return Text(panel, IDC_BANK_CARD_BANK);
    }

    // Of the controls the user works, those enabled.
    static std::vector<int> EnabledInputs(HWND panel)
    {
        std::vector<int> enabled;
        for (const int id : kInputs) {
            if (Enabled(panel, id)) {
                enabled.push_back(id);
            }
        }
        return enabled;
    }
    static inline const std::vector<int> kInputs = {IDC_BANK_CARD_BANK, IDC_BANK_CARD_BRANCH, IDC_BANK_CARD_NUMBER,
                                                    IDC_BANK_CARD_PHOTO, IDOK, IDCANCEL};

    bool PumpUntilOpen(HWND panel)
    {
        return pump.PumpUntil([panel] { return Enabled(panel, IDC_BANK_CARD_BRANCH); }, std::chrono::seconds(30));
    }

    std::wstring chosenFile;

private:
    fs::path folder_;
    ATL::ScopedModalRunHandler runs_;
};

TEST_F(BankCardPanel, ShowingLoadsTheBanksAndTheAccountsCard)
{
    CTradeModifyBankCardPanel panel;
    CreateShown(panel);
    EXPECT_EQ(::SendMessageW(::GetDlgItem(panel.m_hWnd, IDC_BANK_CARD_BANK), CB_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(SelectedBank(panel.m_hWnd), L"中国工商银行");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_BANK_CARD_BRANCH), L"北京朝阳支行");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_BANK_CARD_NUMBER), L"6222020200112233445");
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(panel.m_hWnd, IDC_BANK_CARD_PHOTO)));
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDOK));

    // Shown again while visible: nothing; hidden and shown: typed changes go.
    ::SetDlgItemTextW(panel.m_hWnd, IDC_BANK_CARD_BRANCH, L"typed");
    panel.Show(SW_SHOW);
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(FormsTo(kBanks).size(), 1u);
    panel.Show(SW_HIDE);
    panel.Show(SW_SHOW);
    ASSERT_TRUE(PumpUntilAnswered(kUserInfo, 2));
    EXPECT_EQ(Text(panel.m_hWnd, IDC_BANK_CARD_BRANCH), L"北京朝阳支行");

    // "重置" clears branch, number and the bank.
    Click(panel.m_hWnd, IDCANCEL);
    EXPECT_EQ(Text(panel.m_hWnd, IDC_BANK_CARD_BRANCH), L"");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_BANK_CARD_NUMBER), L"");
    EXPECT_EQ(::SendMessageW(::GetDlgItem(panel.m_hWnd, IDC_BANK_CARD_BANK), CB_GETCURSEL, 0, 0), CB_ERR);
}

// The account's card comes after the bank list and fills the form: until it
// is in, nothing can be typed that it would overwrite. What is typed once
// the form opens stays.
TEST_F(BankCardPanel, TheFormOpensOnlyWithTheAccountsCardSoWhatIsTypedStays)
{
    HoldReplies(standin, kUserInfo, "card");
    CTradeModifyBankCardPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    panel.Show(SW_SHOW);
    const HWND banks = ::GetDlgItem(panel.m_hWnd, IDC_BANK_CARD_BANK);
    ASSERT_TRUE(pump.PumpUntil(
        [&] { return ::SendMessageW(banks, CB_GETCOUNT, 0, 0) == 6 && FormsTo(kUserInfo).size() == 1; },
        std::chrono::seconds(30)));
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(EnabledInputs(panel.m_hWnd), std::vector<int>{}) << "open before the account's card is in";

    standin.Release("card");
    ASSERT_TRUE(PumpUntilOpen(panel.m_hWnd));
    ::SendMessageW(banks, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"招商银行"));
    ::SetDlgItemTextW(panel.m_hWnd, IDC_BANK_CARD_BRANCH, L"上海浦东支行");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_BANK_CARD_NUMBER, L"6225880011223344");
    ASSERT_TRUE(PumpUntilIdle());
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(EnabledInputs(panel.m_hWnd), kInputs);
    EXPECT_EQ(SelectedBank(panel.m_hWnd), L"招商银行");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_BANK_CARD_BRANCH), L"上海浦东支行");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_BANK_CARD_NUMBER), L"6225880011223344");
    EXPECT_EQ(FormsTo(kUserInfo).size(), 1u);
    EXPECT_TRUE(boxes.empty());
}

// Hidden and shown again while loading, the panel loads twice: the first
// load's card, answered while the second's is still out, frees nothing, so
// what is typed once the form opens stays.
TEST_F(BankCardPanel, ShownAgainWhileLoadingOnlyTheLastLoadOpensTheForm)
{
    // Each card request waits at a gate of its own: the first request takes
    // the rule set last.
    for (const char* gate : {"second", "first"}) {
        Json::Value rule;
        rule["path"] = kUserInfo;
        rule["action"] = "hold";
        rule["gate"] = gate;
        rule["times"] = 1;
        rule["first"] = true;
        standin.Rule(rule);
    }
    CTradeModifyBankCardPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    const auto cardsAsked = [this](std::size_t count) {
        return pump.PumpUntil([this, count] { return FormsTo(kUserInfo).size() == count; }, std::chrono::seconds(30));
    };
    panel.Show(SW_SHOW);
    ASSERT_TRUE(cardsAsked(1));
    panel.Show(SW_HIDE);
    panel.Show(SW_SHOW);
    ASSERT_TRUE(cardsAsked(2));

    standin.Release("first");
    ASSERT_TRUE(pump.PumpUntil([this] { return client.pendingRequests.size() == 1; }, std::chrono::seconds(30)));
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(EnabledInputs(panel.m_hWnd), std::vector<int>{}) << "opened by the first load's card";

    standin.Release("second");
    ASSERT_TRUE(PumpUntilOpen(panel.m_hWnd));
    ::SetDlgItemTextW(panel.m_hWnd, IDC_BANK_CARD_BRANCH, L"上海浦东支行");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_BANK_CARD_NUMBER, L"6225880011223344");
    ASSERT_TRUE(PumpUntilIdle());
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(EnabledInputs(panel.m_hWnd), kInputs);
    EXPECT_EQ(Text(panel.m_hWnd, IDC_BANK_CARD_BRANCH), L"上海浦东支行");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_BANK_CARD_NUMBER), L"6225880011223344");
    EXPECT_EQ(FormsTo(kBanks).size(), 2u);
    EXPECT_TRUE(boxes.empty());
}

// A loading reply that fails still frees the form, empty: the bank list's
// failure says so (and the card is not asked for), the card's is silent.
TEST_F(BankCardPanel, AFailedLoadingReplyStillOpensTheFormEmpty)
{
    const struct {
        const char* path;
        std::vector<std::wstring> messages;
        std::size_t cardsAsked;
    } cases[] = {
        {kBanks, {L"查询失败"}, 0},
        {kUserInfo, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        standin.Reset();
        SignIn(standin, client);
        boxes.clear();
        Rule(c.path, 40200, "查询失败", Json::Value());
        CTradeModifyBankCardPanel panel;
        ASSERT_NE(panel.Create(parent), nullptr);
        panel.Show(SW_SHOW);
        ASSERT_TRUE(PumpUntilOpen(panel.m_hWnd));
        ASSERT_TRUE(PumpUntilIdle());
        PumpFor(std::chrono::milliseconds(100));
        std::vector<std::wstring> messages;
        for (const ATL::MessageBoxRequest& box : boxes) {
            messages.push_back(box.text);
        }
        EXPECT_EQ(EnabledInputs(panel.m_hWnd), kInputs);
        EXPECT_EQ(Text(panel.m_hWnd, IDC_BANK_CARD_BRANCH), L"");
        EXPECT_EQ(Text(panel.m_hWnd, IDC_BANK_CARD_NUMBER), L"");
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(FormsTo(kUserInfo).size(), c.cardsAsked);
    }
}

TEST_F(BankCardPanel, PhotosThatDoNotDecodeKeepThePathAndTheEarlierImages)
{
    CTradeModifyBankCardPanel panel;
    CreateShown(panel);
    const HIMAGELIST placeholder = panel.photoButton.GetImageList();
    ASSERT_NE(placeholder, nullptr);

    const Fixtures::Bytes jpeg = Fixtures::RedOverBlueJpeg(320, 200);
    const fs::path card = Write(L"card.jpg", jpeg);
    EXPECT_EQ(Choose(panel, card), card.wstring());
    const HIMAGELIST thumbnail = panel.photoButton.GetImageList();
    ASSERT_NE(thumbnail, placeholder);
    int cx = 0;
    int cy = 0;
    ::ImageList_GetIconSize(thumbnail, &cx, &cy);
    EXPECT_EQ(cx, 90);
    EXPECT_EQ(cy, 56);

    const std::string words = "this is a text file, not a picture";
    const fs::path text = Write(L"notes.jpg", Fixtures::Bytes(words.begin(), words.end()));
    const fs::path truncated = Write(L"cut.jpg", Fixtures::Cut(jpeg, jpeg.size() / 2));
    for (const fs::path& broken : {text, truncated}) {
        SCOPED_TRACE(broken.filename().string());
        EXPECT_EQ(Choose(panel, broken), broken.wstring());
        EXPECT_EQ(panel.photoButton.GetImageList(), thumbnail);
        EXPECT_TRUE(::IsWindow(panel.m_hWnd));
    }
    EXPECT_TRUE(boxes.empty());

    // A cancelled choice empties the path; the thumbnail stays.
    EXPECT_EQ(Choose(panel, fs::path()), L"");
    EXPECT_EQ(panel.photoButton.GetImageList(), thumbnail);
    Click(panel.m_hWnd, IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"请上传银行卡正面照片！");
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(FormsTo(kUpdate).empty());
}

TEST_F(BankCardPanel, ChecksInTheirOrderThenTheSubmission)
{
    CTradeModifyBankCardPanel panel;
    CreateShown(panel);
    Click(panel.m_hWnd, IDCANCEL);
    Click(panel.m_hWnd, IDOK);
    ::SendMessageW(::GetDlgItem(panel.m_hWnd, IDC_BANK_CARD_BANK), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(L"招商银行"));
    Click(panel.m_hWnd, IDOK);
    ::SetDlgItemTextW(panel.m_hWnd, IDC_BANK_CARD_BRANCH, L"上海浦东支行");
    Click(panel.m_hWnd, IDOK);
    ::SetDlgItemTextW(panel.m_hWnd, IDC_BANK_CARD_NUMBER, L"6225880011223344");
    Click(panel.m_hWnd, IDOK);
    std::vector<std::wstring> texts;
    for (const ATL::MessageBoxRequest& box : boxes) {
        texts.push_back(box.text);
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"请选择开户银行！", L"请填写支行信息！", L"请填写银行卡号！",
                                                L"请上传银行卡正面照片！"}));
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(FormsTo(kUpdate).empty());

    boxes.clear();
    const fs::path card = Write(L"front.jpg", Fixtures::RedOverBlueJpeg(120, 80));
    Choose(panel, card);
    Click(panel.m_hWnd, IDOK);
    EXPECT_FALSE(Enabled(panel.m_hWnd, IDOK));
    ASSERT_TRUE(PumpUntilAnswered(kUpdate, 1));
    const Json::Value form = FormsTo(kUpdate).front();
    EXPECT_EQ(form["bankCode"].asString(), "CMB");
    EXPECT_EQ(form["branch"].asString(), "上海浦东支行");
    EXPECT_EQ(form["bankNo"].asString(), "6225880011223344");
    EXPECT_FALSE(form["bankCardPic"].asString().empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"提交成功");
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDOK));
    EXPECT_EQ(Text(panel.m_hWnd, IDC_BANK_CARD_BRANCH), L"上海浦东支行");  // the form stays filled
    EXPECT_EQ(panel.photoPath, card.wstring());
}

// A bank name typed that the list does not hold goes out with an empty code,
// after the log line the bank card forms share.
TEST_F(BankCardPanel, ABankWithoutACodeIsLoggedAndSentWithAnEmptyCode)
{
    CTradeModifyBankCardPanel panel;
    CreateShown(panel);
    ::SetWindowTextW(::GetDlgItem(panel.m_hWnd, IDC_BANK_CARD_BANK), L"未列出的银行");
    Choose(panel, Write(L"front.jpg", Fixtures::RedOverBlueJpeg(120, 80)));
    const auto logSize = [] {
        std::error_code error;
        const auto size = fs::file_size("client.log", error);
        return error ? std::uintmax_t{0} : size;
    };
    const std::uintmax_t before = logSize();
    Click(panel.m_hWnd, IDOK);
    ASSERT_TRUE(PumpUntilAnswered(kUpdate, 1));
    EXPECT_EQ(FormsTo(kUpdate).front()["bankCode"].asString(), "");
    std::ifstream log("client.log", std::ios::binary);
    log.seekg(static_cast<std::streamoff>(before));
    const std::string written((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find("CSignUpDialog::OnOK: cannot find bank code!\n"), std::string::npos) << written;
}

// Bank names from the list past what the box shows: every row, whether the
// user chose it or the account's card did, sends its own bank's code, also
// where the cut drops a surrogate pair and where two names differ only past
// it; a name typed is looked up by its text.
TEST_F(BankCardPanel, EveryBankSendsTheCodeOfItsWholeNameChosenByItsRowOrTyped)
{
    const std::size_t bound = pando::Utility::kShownTextLimit;
    const std::wstring pair{wchar_t(0xD83D), wchar_t(0xDE00)};
    const struct {
        std::wstring name;
        const char* code;
    } banks[] = {
        {L"招商银行", "CMB"},
        {std::wstring(1500, L'农'), "LONG"},
        {std::wstring(bound - 2, L'银') + pair + std::wstring(500, L'行'), "PAIR"},
        {std::wstring(bound - 1, L'银') + L"甲" + std::wstring(500, L'行'), "SA"},
        {std::wstring(bound - 1, L'银') + L"乙" + std::wstring(500, L'行'), "SB"},
    };
    std::vector<Json::Value> records;
    for (const auto& bank : banks) {
        Json::Value record;
        record["bankCode"] = bank.code;
        record["bankName"] = pando::Utility::WideToUtf8(bank.name);
        records.push_back(record);
    }
    Rule(kBanks, RESCODE_SUCCESS, "", ListOf(records), -1);
    Json::Value card;
    card["branch"] = "上海浦东支行";
    card["bankNo"] = "6225880011223344";
    card["bankCode"] = "SB";
    Rule(kUserInfo, RESCODE_SUCCESS, "", card, -1);

    CTradeModifyBankCardPanel panel;
    CreateShown(panel);
    ASSERT_TRUE(PumpUntilOpen(panel.m_hWnd));
    Choose(panel, Write(L"front.jpg", Fixtures::RedOverBlueJpeg(120, 80)));
    const HWND box = ::GetDlgItem(panel.m_hWnd, IDC_BANK_CARD_BANK);
    const auto submit = [&]() -> std::string {
        const std::size_t sent = FormsTo(kUpdate).size();
        Click(panel.m_hWnd, IDOK);
        if (!PumpUntilAnswered(kUpdate, sent + 1)) {
            return "(nothing sent)";
        }
        return FormsTo(kUpdate).back()["bankCode"].asString();
    };

    EXPECT_EQ(submit(), "SB") << "the account's bank";
    std::multiset<std::string> sent;
    const LRESULT rows = ::SendMessageW(box, CB_GETCOUNT, 0, 0);
    ASSERT_EQ(rows, 5);
    for (LRESULT row = 0; row < rows; ++row) {
        ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
        sent.insert(submit());
    }
    EXPECT_EQ(sent, (std::multiset<std::string>{"CMB", "LONG", "PAIR", "SA", "SB"}));

    // A name typed over the row chosen is the name sent.
    ::SendMessageW(box, CB_SETCURSEL, 1, 0);
    ::SetWindowTextW(box, L"招商银行");
    EXPECT_EQ(submit(), "CMB") << "typed";
}

}  // namespace
}  // namespace Views::Trade::Testing
