// Data exchange between members and controls.
#include <gtest/gtest.h>

#include <string>

#include "TestDialogs.h"
#include "windowlayer/CBitmapButton.h"
#include "windowlayer/CDialogImpl.h"
#include "windowlayer/CWinDataExchange.h"

namespace {

// Exercises how dialog text becomes member values and back. A table of texts runs through
// ParseDataExchangeDouble, each row naming the expected verdict and number. The other tests use a
// form dialog whose window the fixture creates before each test: DoDataExchange(FALSE) writes the
// members into the controls and DoDataExchange(TRUE) reads them back. The entries of the DDX map
// run in the order written, so a failing entry decides which later members stay untouched.
struct ParseCase {
    const wchar_t* text;
    bool ok;
    // Compared only when ok is true; rejected rows carry 0 as a filler.
    double value;
};

class DoubleParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DoubleParseTest, AcceptsOnlyACompleteNumber)
{
    // Starts at a value no row expects, so a parser that reported success on "0" without storing
    // anything would still fail the comparison.
    double value = -1.0;
    EXPECT_EQ(WTL::ParseDataExchangeDouble(GetParam().text, value), GetParam().ok) << GetParam().text;
    if (GetParam().ok) {
        EXPECT_DOUBLE_EQ(value, GetParam().value);
    }
}

// These rows fix how zero may be spelled: "0" and " 0.00 " pass, but ".0" and "-0" are refused
// even though " .5" and "-3" convert.
INSTANTIATE_TEST_SUITE_P(Texts, DoubleParseTest,
                         ::testing::Values(ParseCase{L"12.5", true, 12.5}, ParseCase{L" \t12.5\t ", true, 12.5},
                                           ParseCase{L"0", true, 0.0}, ParseCase{L" 0.00 ", true, 0.0},
                                           ParseCase{L"-3", true, -3.0}, ParseCase{L"", false, 0},
                                           ParseCase{L"   ", false, 0}, ParseCase{L"abc", false, 0},
                                           ParseCase{L"12abc", false, 0}, ParseCase{L"1 2", false, 0},
                                           ParseCase{L".0", false, 0}, ParseCase{L"-0", false, 0}));

// Decimal spellings a standard conversion reads, and what it may read beyond
// plain decimals (depending on the runtime) but a price field must not.
INSTANTIATE_TEST_SUITE_P(
    DecimalOnly, DoubleParseTest,
    ::testing::Values(ParseCase{L"+2.5", true, 2.5}, ParseCase{L"12.", true, 12.0}, ParseCase{L" .5", true, 0.5},
                      ParseCase{L"1e5", true, 100000.0}, ParseCase{L"2.5E-1 ", true, 0.25},
                      ParseCase{L"0e7", true, 0.0}, ParseCase{L"1e", false, 0}, ParseCase{L"1e+", false, 0},
                      ParseCase{L".", false, 0}, ParseCase{L"-", false, 0}, ParseCase{L"--1", false, 0},
                      ParseCase{L"1.2.3", false, 0}, ParseCase{L"inf", false, 0}, ParseCase{L"-INF", false, 0},
                      ParseCase{L"infinity", false, 0}, ParseCase{L"nan", false, 0},
                      ParseCase{L" NAN(1)", false, 0}, ParseCase{L"0x10", false, 0},
                      ParseCase{L"0X1p3", false, 0}, ParseCase{L"1e999", false, 0},
                      ParseCase{L"-1e999", false, 0}, ParseCase{L"\uFF11\uFF12", false, 0}));

class FormDialog : public ATL::CDialogImpl<FormDialog>, public WTL::CWinDataExchange<FormDialog> {
public:
    enum { IDD = IDD_TEST_FORM };

    CStringW label;
    // The map limits this to 8 characters, and IDC_TEST_TEXT also has a second entry that fills
    // textHandle.
    std::wstring text;
    int quantity = 0;
    double price = 0.0;
    int remember = 0;
    HWND textHandle = nullptr;
    WTL::CBitmapButton button;

    BEGIN_MSG_MAP(FormDialog)
    END_MSG_MAP()

    BEGIN_DDX_MAP(FormDialog)
        DDX_TEXT(IDC_TEST_LABEL, label)
        DDX_TEXT_LEN(IDC_TEST_TEXT, text, 8)
        DDX_INT(IDC_TEST_INT, quantity)
        DDX_FLOAT_P(IDC_TEST_FLOAT, price, 2)
        DDX_CHECK(IDC_TEST_CHECK, remember)
        DDX_CONTROL_HANDLE(IDC_TEST_TEXT, textHandle)
        DDX_CONTROL(IDC_TEST_BUTTON, button)
    END_DDX_MAP()
};

class DataExchangeTest : public ::testing::Test {
protected:
    // The exchange needs live controls. A failed ASSERT here makes the test body be skipped, so no
    // test runs on a null window.
    void SetUp() override { ASSERT_NE(dialog.Create(nullptr), nullptr); }
    CStringW Text(int id)
    {
        CStringW value;
        dialog.GetDlgItemText(id, value);
        return value;
    }
    FormDialog dialog;
};

TEST_F(DataExchangeTest, LoadsMembersIntoControls)
{
    dialog.label = L"可购数量";
    dialog.text = L"8800123";
    dialog.quantity = -15;
    // Two decimals are asked for in the map, so 12.345678 must show as 12.35; cutting the digits
    // off instead of rounding would show 12.34.
    dialog.price = 12.345678;
    dialog.remember = 1;
    ASSERT_TRUE(dialog.DoDataExchange(FALSE));
    EXPECT_EQ(Text(IDC_TEST_LABEL), L"可购数量");
    EXPECT_EQ(Text(IDC_TEST_INT), L"-15");
    EXPECT_EQ(Text(IDC_TEST_FLOAT), L"12.35");
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_TEST_CHECK), static_cast<UINT>(BST_CHECKED));
    // The two control entries are filled by the same pass that loads the values, without a
    // separate saving pass.
    EXPECT_EQ(dialog.textHandle, dialog.GetDlgItem(IDC_TEST_TEXT).m_hWnd);
    EXPECT_EQ(dialog.button.m_hWnd, dialog.GetDlgItem(IDC_TEST_BUTTON).m_hWnd);
}

TEST_F(DataExchangeTest, SavesControlsIntoMembers)
{
    dialog.SetDlgItemText(IDC_TEST_TEXT, L"abc");
    dialog.SetDlgItemText(IDC_TEST_INT, L"42");
    dialog.SetDlgItemText(IDC_TEST_FLOAT, L" 7.5 ");
    dialog.CheckDlgButton(IDC_TEST_CHECK, BST_CHECKED);
    ASSERT_TRUE(dialog.DoDataExchange(TRUE));
    EXPECT_EQ(dialog.text, L"abc");
    EXPECT_EQ(dialog.quantity, 42);
    EXPECT_DOUBLE_EQ(dialog.price, 7.5);
    EXPECT_EQ(dialog.remember, 1);
}

TEST_F(DataExchangeTest, StopsAtTheFirstFailureWithTheFocusOnIt)
{
    dialog.SetDlgItemText(IDC_TEST_TEXT, L"ok");
    dialog.SetDlgItemText(IDC_TEST_INT, L"many");
    dialog.SetDlgItemText(IDC_TEST_FLOAT, L"3.25");
    // Both start values differ from what a wrong run would leave: 9 must turn into 0, and price
    // must stay 1.0 instead of becoming the 3.25 in its control.
    dialog.quantity = 9;
    dialog.price = 1.0;
    ::SetActiveWindow(dialog.m_hWnd);
    EXPECT_FALSE(dialog.DoDataExchange(TRUE));
    EXPECT_EQ(dialog.quantity, 0);     // stored although it did not convert
    EXPECT_DOUBLE_EQ(dialog.price, 1.0);  // entries after the failure keep their values
    EXPECT_EQ(::GetFocus(), dialog.GetDlgItem(IDC_TEST_INT).m_hWnd);
}

TEST_F(DataExchangeTest, TextLongerThanItsLimitFails)
{
    // Nine characters against a limit of 8 fail and exactly eight pass, so the limit is inclusive.
    // Passing the id restricts the exchange to that control, which keeps the number fields out of
    // the result.
    dialog.SetDlgItemText(IDC_TEST_TEXT, L"123456789");
    EXPECT_FALSE(dialog.DoDataExchange(TRUE, IDC_TEST_TEXT));
    dialog.SetDlgItemText(IDC_TEST_TEXT, L"12345678");
    EXPECT_TRUE(dialog.DoDataExchange(TRUE, IDC_TEST_TEXT));
}

}  // namespace
