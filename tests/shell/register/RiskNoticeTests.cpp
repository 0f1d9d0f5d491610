// The risk notice's "今日不再提醒": the stored date against today's, the box's
// state when the notice opens and what "确定" and "X" store, with a
// temporary "config" and an injected date.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/IniFile.h"
#include "shell/risk/CRiskMessageDlg.h"
#include "shell/risk/RiskNoticeRules.h"
#include "tests/shell/signup/DialogScript.h"

namespace Dialogs {
namespace {

namespace fs = std::filesystem;

// Tests the reminder first through its rule functions on a store parsed from text, then through
// the real notice run modally by a script. Both work on the same key: the rules decide whether the
// notice is shown and how its box opens, and closing the notice writes the key back. Today's date
// is always passed in, so the results do not depend on the clock. The dialog tests also give the
// store a temporary path, so that what was saved can be read from the file.
constexpr const char* kToday = "2026.12.12";
constexpr const char* kYesterday = "2026.12.11";

// Feeds the text to ParseLine line by line; `section` is handed to every call, so a header applies
// to the keys after it. Empty text still parses one empty line, and a final newline gives one
// more.
Utils::CIniFile StoreOf(const std::string& text)
{
    Utils::CIniFile store;
    std::string section;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        store.ParseLine(section, text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return store;
}

// Whether to show and how the box opens are separate answers. A missing key shows the notice with
// the box ticked, today's date hides it, and any other stored value, the empty one included, shows
// it unticked.
TEST(RiskNoticeRules, StoredDateAgainstToday)
{
    const struct {
        const char* name;
        const char* config;
        bool show;
        int boxOnOpen;
    } cases[] = {
        {"no config", "", true, 1},
        {"no key", "[default]\nother=1", true, 1},
        {"today", "[default]\nshow_risk_warning=2026.12.12", false, 1},
        {"yesterday", "[default]\nshow_risk_warning=2026.12.11", true, 0},
        {"unticked", "[default]\nshow_risk_warning=", true, 0},
        {"other letter case", "[DEFAULT]\nShow_Risk_Warning = 2026.12.12", false, 1},
        {"another section", "[user]\nshow_risk_warning=2026.12.12", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Utils::CIniFile store = StoreOf(c.config);
        EXPECT_EQ(ShouldShowRiskWarning(store, kToday), c.show);
        EXPECT_EQ(RiskReminderStateOnOpen(store, kToday), c.boxOnOpen);
    }
}

TEST(RiskNoticeRules, StoringReplacesAKeyOfAnyLetterCase)
{
    Utils::CIniFile store = StoreOf("[Default]\nSHOW_RISK_WARNING=2026.12.11");
    StoreRiskReminder(store, true, kToday);
    EXPECT_FALSE(ShouldShowRiskWarning(store, kToday));
    // Still one section with one key: the new value took the old key's place instead of being
    // added beside it in another letter case.
    EXPECT_EQ(store.sections.size(), 1u);
    EXPECT_EQ(store.sections.begin()->second.size(), 1u);
    StoreRiskReminder(store, false, kToday);
    // Unticking keeps the key with an empty value. Removing it would look like first use and open
    // the box ticked again.
    EXPECT_EQ(store.GetValue("default", "show_risk_warning"), "");
    EXPECT_TRUE(ShouldShowRiskWarning(store, kToday));
}

class RiskMessageDialog : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side off each other's file.
    RiskMessageDialog()
        : path_(fs::temp_directory_path() / ("ostrane-risk-" + std::to_string(::GetCurrentProcessId()) + ".ini"))
    {
        // A file left by an earlier run with the same id must not pass for this test's output.
        fs::remove(path_);
        store.path = path_.string();
    }
    ~RiskMessageDialog() override { fs::remove(path_); }

    // Opens the notice on `today`; `untick` clears the box before `button`.
    int Run(const std::string& today, bool untick, int button)
    {
        CRiskMessageDlg dialog(store, [today] { return today; });
        using Script = Testing::DialogScript<CRiskMessageDlg>;
        Script script(dialog, {
            [&] {
                // Read before any change and while the dialog is open, as the box is gone once
                // DoModal returns.
                boxOnOpen = static_cast<int>(::IsDlgButtonChecked(dialog.m_hWnd, IDC_RISK_REMIND_NOT_TODAY));
                // CheckDlgButton sets the state without a click notification, so the notice can
                // learn of it only by reading the box when it closes.
                if (untick) {
                    ::CheckDlgButton(dialog.m_hWnd, IDC_RISK_REMIND_NOT_TODAY, BST_UNCHECKED);
                }
                return true;
            },
            [&] {
                dialog.SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                return true;
            },
        });
        return static_cast<int>(dialog.DoModal(nullptr));
    }

    // Gives an empty text when the file does not exist, so a notice that saved nothing fails the
    // search.
    std::string FileText() const
    {
        std::ifstream file(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    Utils::CIniFile store;
    // -1 is no state of a check box, so a script that never ran cannot match an expected one.
    int boxOnOpen = -1;

private:
    fs::path path_;
};

TEST_F(RiskMessageDialog, FirstUseIsTickedAndOkStoresToday)
{
    EXPECT_EQ(Run(kToday, false, IDOK), 1);
    EXPECT_EQ(boxOnOpen, BST_CHECKED);
    EXPECT_NE(FileText().find("show_risk_warning = 2026.12.12"), std::string::npos) << FileText();
    EXPECT_FALSE(ShouldShowRiskWarning(store, kToday));
    // The stored date silences the notice for that day only.
    EXPECT_TRUE(ShouldShowRiskWarning(store, "2026.12.13"));
}

TEST_F(RiskMessageDialog, UntickedAndClosedWithXStoresTheEmptyText)
{
    EXPECT_EQ(Run(kToday, true, IDC_RISK_CLOSE), 1);
    EXPECT_EQ(store.GetValue("default", "show_risk_warning"), "");
    // The store began empty, so the section proves that closing with "X" stored something too.
    EXPECT_TRUE(store.sections.count("default") == 1);
    EXPECT_TRUE(ShouldShowRiskWarning(store, kToday));
}

TEST_F(RiskMessageDialog, ADateOfYesterdayOpensUnticked)
{
    store.SetValue("default", "show_risk_warning", kYesterday);
    EXPECT_EQ(Run(kToday, false, IDOK), 1);
    EXPECT_EQ(boxOnOpen, BST_UNCHECKED);
    // "确定" with the box unticked clears the old date; it neither keeps it nor stores today's.
    EXPECT_EQ(store.GetValue("default", "show_risk_warning"), "");
}

}  // namespace
}  // namespace Dialogs
