// The main window's page stack, with real (hidden) windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestDialogs.h"
#include "ui/WindowStack.h"
#include "windowlayer/CDialogImpl.h"

namespace {

using Log = std::vector<std::string>;

// Runs a Utils::WindowStack over real dialog windows and judges it mainly by the order of events.
// Each Page writes its shows, hides, window destruction and deletion into one shared Log, so a
// test clears the log after its setup and compares the whole sequence that follows. The fixture
// creates the host first, then gives the stack its handle and area. Pages are heap objects: Clear
// deletes those still on the stack, while a page returned by Pop or Replace belongs to the test.
class HostWindow : public ATL::CDialogImpl<HostWindow> {
public:
    enum { IDD = IDD_UI_HOST };
    BEGIN_MSG_MAP(HostWindow)
    END_MSG_MAP()
};

class Page : public ATL::CDialogImpl<Page>, public Utils::WindowStackWnd {
public:
    enum { IDD = IDD_UI_CHILD };
    Page(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    // The suffix is added only while m_hWnd is still set, so an expected plain "delete chart" also
    // proves that the window was destroyed before the object.
    ~Page() override
    {
        log_.push_back("delete " + name_ + (m_hWnd != nullptr ? " (window alive)" : ""));
    }

    HWND GetHwnd() override { return m_hWnd; }
    // Logs a line of its own before the window's, which tells a page asked to destroy itself
    // ("destroy page board", "destroy board") from a window the stack destroyed directly ("destroy
    // board" alone).
    void DestroyPage() override
    {
        log_.push_back("destroy page " + name_);
        DestroyWindow();
    }
    void OnKeyDown(UINT, UINT, UINT) override {}

    BEGIN_MSG_MAP(Page)
        MESSAGE_HANDLER(WM_SHOWWINDOW, OnShowWindow)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    END_MSG_MAP()

private:
    LRESULT OnShowWindow(UINT, WPARAM show, LPARAM, BOOL& handled)
    {
        log_.push_back((show ? "show " : "hide ") + name_);
        // The handler only records; FALSE lets the message go on to its default handling.
        handled = FALSE;
        return 0;
    }
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        log_.push_back("destroy " + name_);
        handled = FALSE;
        return 0;
    }
    std::string name_;
    Log& log_;
};

class WindowStackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(host.Create(nullptr), nullptr);
        stack.host = host.m_hWnd;
        stack.area = RECT{10, 20, 210, 120};
    }
    // Members are destroyed in reverse order, log first, and every Page writes to the log when
    // deleted, so the remaining pages must go here, while it still exists.
    void TearDown() override { stack.Clear(); }

    Page* NewPage(const std::string& name)
    {
        auto* page = new Page(name, log);
        page->Create(host.m_hWnd);
        return page;
    }
    // A RECT is passed as two points, its corners, and turned from screen into host client
    // coordinates, those of stack.area.
    RECT RectInHost(HWND window)
    {
        RECT rect{};
        ::GetWindowRect(window, &rect);
        ::MapWindowPoints(nullptr, host.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    static bool Same(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }
    // The host itself stays hidden in these tests, so "shown" is the style.
    static bool Shown(HWND window) { return (::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

    HostWindow host;
    Utils::WindowStack stack;
    Log log;
};

TEST_F(WindowStackTest, PushShowsThePageOverTheAreaAndHidesOnlyThePreviousTop)
{
    Page* board = NewPage("board");
    stack.Push(board);
    // The log was not cleared after NewPage, so this also shows that creating a page logs no show.
    EXPECT_EQ(log, Log{"show board"});  // nothing to hide on an empty stack
    EXPECT_TRUE(Same(RectInHost(board->m_hWnd), stack.area));
    EXPECT_EQ(::GetParent(board->m_hWnd), host.m_hWnd);

    Page* chart = NewPage("chart");
    log.clear();
    stack.Push(chart);
    EXPECT_EQ(log, (Log{"hide board", "show chart"}));
    EXPECT_EQ(stack.GetCount(), 2u);
    EXPECT_TRUE(Same(RectInHost(board->m_hWnd), stack.area));  // keeps its place while hidden
}

TEST_F(WindowStackTest, PopDestroysTheTopAndShowsThePageBelow)
{
    Page* board = NewPage("board");
    Page* chart = NewPage("chart");
    stack.Push(board);
    stack.Push(chart);
    log.clear();
    Utils::WindowStackWnd* popped = stack.Pop();
    ASSERT_EQ(popped, chart);
    EXPECT_EQ(log, (Log{"hide chart", "destroy chart", "show board"}));
    EXPECT_EQ(chart->m_hWnd, nullptr);
    // Deleting the popped page afterwards does not touch its window again.
    delete popped;
    EXPECT_EQ(log.back(), "delete chart");
    EXPECT_TRUE(Shown(board->m_hWnd));
}

TEST_F(WindowStackTest, ClearTakesEveryPageDownInTurn)
{
    stack.Push(NewPage("board"));
    stack.Push(NewPage("chart"));
    log.clear();
    stack.Clear();
    // Each page is deleted only after its pop is complete, hence "show board" before "delete
    // chart".
    EXPECT_EQ(log, (Log{"hide chart", "destroy chart", "show board", "delete chart", "hide board", "destroy board",
                        "delete board"}));
    EXPECT_EQ(stack.GetCount(), 0u);
}

TEST_F(WindowStackTest, EmptyStackPopsNothing)
{
    EXPECT_EQ(stack.Pop(), nullptr);
    stack.Relayout();
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowStackTest, RelayoutMovesTheTopPageToTheNewArea)
{
    Page* board = NewPage("board");
    stack.Push(board);
    // From 200 by 100 to 300 by 120: both place and size must change.
    stack.area = RECT{0, 30, 300, 150};
    stack.Relayout();
    EXPECT_TRUE(Same(RectInHost(board->m_hWnd), stack.area));
}

TEST_F(WindowStackTest, WithoutDestroyOnPopClearAsksThePagesToDestroyThemselves)
{
    stack.destroyOnPop = false;
    Page* board = NewPage("board");
    stack.Push(board);
    Utils::WindowStackWnd* popped = stack.Pop();
    EXPECT_TRUE(::IsWindow(board->m_hWnd));
    EXPECT_FALSE(Shown(board->m_hWnd));
    // GA_PARENT ignores owners, so the desktop here means the popped page is no longer the host's
    // child.
    EXPECT_EQ(::GetAncestor(board->m_hWnd, GA_PARENT), ::GetDesktopWindow());  // top-level
    stack.Push(popped);
    log.clear();
    stack.Clear();
    EXPECT_EQ(log, (Log{"hide board", "destroy page board", "destroy board", "delete board"}));
}

TEST_F(WindowStackTest, PopToAndReplace)
{
    Page* board = NewPage("board");
    stack.Push(board);
    stack.Push(NewPage("chart"));
    stack.Push(NewPage("detail"));
    // The target is returned but stays on the stack, as the count of 1 shows.
    EXPECT_EQ(stack.PopTo(board), board);
    EXPECT_EQ(stack.GetCount(), 1u);
    Page* chart = NewPage("chart2");
    Utils::WindowStackWnd* replaced = stack.Replace(chart);
    EXPECT_EQ(replaced, board);
    delete replaced;
    EXPECT_EQ(stack.pages.back(), chart);
}

}  // namespace
