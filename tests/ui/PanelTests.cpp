// Busy groups and paging of the panels.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestDialogs.h"
#include "ui/CComponentDialog.h"
#include "ui/CPagedPanel.h"
#include "ui/CUILock.h"
#include "windowlayer/CDialogImpl.h"

namespace {

// Combines the busy groups and the paging mix-in on one real dialog, so the tests can check them
// through actual controls. A click travels as WM_COMMAND through the message map to the paging
// code, which changes page and calls Refresh; Refresh only notes the page it was asked for.
// Locking is called directly and read back from the controls' enabled state.
class Panel : public ATL::CDialogImpl<Panel>,
              public Utils::CComponentDialog<Panel, 0xFFFFFF>,
              public Utils::CUILock<Panel, 1>,
              public Utils::CPagedPanel<Panel> {
public:
    enum { IDD = IDD_UI_FORM };
    int page = 1;
    int pageCount = 0;
    std::vector<int> refreshedPages;

    void Refresh() { refreshedPages.push_back(page); }

    BEGIN_MSG_MAP(Panel)
        CHAIN_MSG_MAP(Utils::CPagedPanel<Panel>)
        CHAIN_MSG_MAP(Utils::CComponentDialog<Panel, 0xFFFFFF>)
    END_MSG_MAP()
};

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(panel.Create(nullptr), nullptr); }
    bool Enabled(int id) { return panel.GetDlgItem(id).IsWindowEnabled() != FALSE; }
    // Sends what a real button sends its parent, and returns once the panel has handled it.
    void Click(int id)
    {
        panel.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(panel.GetDlgItem(id).m_hWnd));
    }
    Panel panel;
};

TEST_F(PanelTest, LockDisablesItsGroupEvenWithAMissingControl)
{
    panel.AddControl(0, IDC_UI_EDIT);
    panel.AddControl(0, 4242);  // not in the template
    panel.AddControl(0, IDC_UI_NEXT);
    // Registered twice on purpose: one Unlock must still enable it again.
    panel.AddControl(0, IDC_UI_NEXT);
    panel.AddControl(1, IDC_UI_OTHER_EDIT);
    panel.AddControl(7, IDOK);  // no such group
    panel.Lock(0);
    EXPECT_FALSE(Enabled(IDC_UI_EDIT));
    EXPECT_FALSE(Enabled(IDC_UI_NEXT));
    EXPECT_TRUE(Enabled(IDC_UI_OTHER_EDIT));
    EXPECT_TRUE(Enabled(IDOK));
    panel.Unlock(0);
    EXPECT_TRUE(Enabled(IDC_UI_EDIT));
    EXPECT_TRUE(Enabled(IDC_UI_NEXT));
}

// With pageCount 0 there is no upper limit, so the clicks go 1, 2, 3, 2, 1 and then stay at 1.
TEST_F(PanelTest, PageButtonsChangeThePageAndReload)
{
    panel.page = 1;
    Click(IDC_UI_NEXT);
    Click(IDC_UI_NEXT);
    Click(IDC_UI_PREVIOUS);
    Click(IDC_UI_PREVIOUS);
    Click(IDC_UI_PREVIOUS);  // on page 1: reloads page 1
    EXPECT_EQ(panel.refreshedPages, (std::vector<int>{2, 3, 2, 1, 1}));
    panel.pageCount = 3;
    panel.page = 3;
    panel.refreshedPages.clear();
    Click(IDC_UI_NEXT);  // the last known page reloads
    EXPECT_EQ(panel.refreshedPages, std::vector<int>{3});
}

}  // namespace
