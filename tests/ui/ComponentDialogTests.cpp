// The component-dialog mix-in: background, per-control colours, layout.
#include <gtest/gtest.h>

#include <vector>

#include "PixelProbe.h"
#include "UiTestDialogs.h"
#include "ui/CComponentDialog.h"
#include "windowlayer/CDialogImpl.h"

namespace {

constexpr COLORREF kBackground = 0x302723;

class Bar : public ATL::CDialogImpl<Bar>, public Utils::CComponentDialog<Bar, kBackground> {
public:
    enum { IDD = IDD_UI_FORM };
    // Keeps each size passed to Layout, so a test can check the number of calls as well as the
    // values.
    std::vector<SIZE> layouts;

    void Layout(int cx, int cy) { layouts.push_back(SIZE{cx, cy}); }

    BEGIN_MSG_MAP(Bar)
        CHAIN_MSG_MAP(Utils::CComponentDialog<Bar, kBackground>)
    END_MSG_MAP()
};

class ComponentDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(bar.Create(nullptr), nullptr);
        // No brush is passed, so the control is expected to be answered with the dialog's own
        // background brush.
        bar.SetCtlColor(IDC_UI_REGISTERED, 0x999999, kBackground);
        // The memory context starts with a text colour that no test expects, so a colour found
        // later must have been set by the message handling.
        dc = ::CreateCompatibleDC(nullptr);
        ::SetTextColor(dc, RGB(1, 2, 3));
    }
    void TearDown() override { ::DeleteDC(dc); }
    // Asks for the colours directly instead of waiting for a paint: the handler sets them in the
    // context, and the returned value is the brush.
    LRESULT ColourOf(int id)
    {
        return bar.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                               reinterpret_cast<LPARAM>(bar.GetDlgItem(id).m_hWnd));
    }
    Bar bar;
    HDC dc = nullptr;
};

TEST_F(ComponentDialogTest, RegisteredStaticGetsItsColoursAndBrush)
{
    EXPECT_EQ(reinterpret_cast<HBRUSH>(ColourOf(IDC_UI_REGISTERED)), bar.backgroundBrush);
    EXPECT_EQ(::GetTextColor(dc), 0x999999u);
    EXPECT_EQ(::GetBkColor(dc), kBackground);
    EXPECT_EQ(bar.GetTextColor(bar.GetDlgItem(IDC_UI_REGISTERED)), 0x999999u);
}

TEST_F(ComponentDialogTest, UnregisteredStaticKeepsTheSystemColours)
{
    EXPECT_NE(reinterpret_cast<HBRUSH>(ColourOf(IDC_UI_UNREGISTERED)), bar.backgroundBrush);
    EXPECT_EQ(::GetTextColor(dc), ::GetSysColor(COLOR_WINDOWTEXT));  // the default's, not ours
    EXPECT_EQ(bar.GetBrush(bar.GetDlgItem(IDC_UI_UNREGISTERED)), nullptr);
    // A null window is answered with 0, as a window without registered colours.
    EXPECT_EQ(bar.GetTextColor(nullptr), 0u);
}

TEST_F(ComponentDialogTest, ReRegisteringReplacesAndAMissingIdIsHarmless)
{
    // The test creates this brush and deletes it itself at the end.
    HBRUSH own = ::CreateSolidBrush(0x123456);
    bar.SetCtlColor(IDC_UI_REGISTERED, 0x5634FF, 0x123456, own);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(ColourOf(IDC_UI_REGISTERED)), own);
    EXPECT_EQ(::GetTextColor(dc), 0x5634FFu);
    bar.SetCtlColor(4242, 0, 0);
    ::DeleteObject(own);
}

TEST_F(ComponentDialogTest, ErasesWithTheBackgroundAndLaysOutOnSize)
{
    PixelProbe probe(bar.m_hWnd);
    EXPECT_EQ(probe.result(), 1);
    EXPECT_EQ(probe.At(3, 3), kBackground);
    // Creating the dialog can already have caused layouts; only the one from the message below may
    // count.
    bar.layouts.clear();
    // The width travels in the low word and the height in the high word, so Layout has to receive
    // 640 and 30 in that order.
    bar.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 30));
    ASSERT_EQ(bar.layouts.size(), 1u);
    EXPECT_EQ(bar.layouts[0].cx, 640);
    EXPECT_EQ(bar.layouts[0].cy, 30);
}

}  // namespace
