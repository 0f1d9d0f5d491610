// The status bar hosted in a hidden window: its texts, its clock, and the
// notice ticker stepping with a pinned millisecond clock.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "BarsFakeOwners.h"
#include "BarsTestHost.h"
#include "foundation/Clock.h"
#include "networking/ResultCodes.h"
#include "shell/bars/CStatusBarDlg.h"
#include "shell/bars/NoticeLink.h"

namespace {

// Drives a real status bar inside a host window, with a recording owner and a clock that moves
// only when the test says so. The bar requests its notices while it is created; a test answers
// through the stored callback, then steps the ticker and reads the links it shows. Time and steps
// are separate: Advance changes the clock, and only Step or the ticker's timer message makes the
// links move. Pages to open are caught by a handler instead of reaching a browser. Tests outside
// the fixture cover single links and a reply that arrives after its bar is gone.
constexpr int64_t kStart = 1000000;

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is pinned before the bar exists, so a time taken during creation already comes
        // from the test.
        pando::Utility::PinMilliseconds(now);
        ASSERT_NE(bar.Create(host.handle), nullptr);
        bar.MoveWindow(0, 0, 1000, 30);
    }
    // The pinned time lies outside the fixture, so it has to be released or later tests would run
    // on a stopped clock.
    void TearDown() override { pando::Utility::UnpinMilliseconds(); }

    void Advance(int64_t milliseconds)
    {
        now += milliseconds;
        pando::Utility::PinMilliseconds(now);
    }
    // The ASSERT ends only this helper, not the test that called it; it keeps an empty callback
    // from being called.
    void ReplyNotices(int code, const std::list<Networking::NoticeItem>& notices)
    {
        ASSERT_TRUE(owner.pendingNotices);
        owner.pendingNotices(code, L"", notices);
    }
    std::vector<Views::Bars::NoticeTicker::ShownLink> Shown() { return bar.ticker.ShownLinks(); }

    int64_t now = kStart;
    // Members are destroyed in reverse order: owner and host are declared before the bar, so they
    // are still there while it is torn down.
    BarsTest::FakeStatusBarOwner owner;
    BarsTest::HostWindow host;
    Views::Bars::CStatusBarDlg bar{&owner};
    std::vector<ATL::ShellOpenRequest> opened;
    // Declared after the vector it writes to, so the handler is removed before the vector goes.
    ATL::ScopedShellOpenHandler shellOpens{[this](const ATL::ShellOpenRequest& request) {
        opened.push_back(request);
        return true;
    }};
};

// The second notice has a title but no web address: it takes its place in the ticker, yet must not
// open anything.
const std::list<Networking::NoticeItem> kTwoNotices = {
    {L"交易所公告：新品上市", L"http://www.example.test/notice/1"},
    {L"关于春节休市的通知", L"javascript:alert(1)"},
};

TEST_F(StatusBarTest, StartsWithDashesAndAsksForTheNoticesOnce)
{
    EXPECT_EQ(BarsTest::TextOf(bar.indexControl), L"----       0.00%");
    EXPECT_EQ(BarsTest::TextOf(bar.turnoverControl), L"-----      ----万");
    EXPECT_EQ(BarsTest::TextOf(bar.indexLabel), L"综合指数");
    // Creating and sizing the bar in SetUp leads to a single request; the resize must not ask
    // again.
    EXPECT_EQ(owner.noticeRequests, 1);

    bar.SetTurnover(2490284, 33748.09);
    EXPECT_EQ(BarsTest::TextOf(bar.turnoverControl), L"2490284        33748.09万");
}

TEST_F(StatusBarTest, ClockShowsTheServerTimeOnItsTimer)
{
    owner.serverSeconds = 1700000000;
    // The timer message is sent directly, so the test does not wait for a real tick. 1700000000 is
    // 22:13:20 UTC, which shows that no local time zone is added.
    bar.SendMessage(WM_TIMER, Views::Bars::CStatusBarDlg::ID_TIMER_CLOCK, 0);
    EXPECT_EQ(BarsTest::TextOf(bar.clockControl), L"22:13:20");
    EXPECT_EQ(bar.clockText, L"22:13:20");
}

TEST_F(StatusBarTest, TextsTakeTheirColoursOnTheBarsBackground)
{
    // The memory DC only carries the colours: the bar sets them while handling the message, and
    // the test reads them back from it.
    HDC dc = ::CreateCompatibleDC(nullptr);
    const LRESULT brush = bar.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                          reinterpret_cast<LPARAM>(bar.indexControl));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), bar.backgroundBrush);
    // As a COLORREF this is red 0xFF, green 0x34, blue 0x56; the turnover's colour below is red
    // 0x4B, green 0x81, blue 0xCA.
    EXPECT_EQ(::GetTextColor(dc), 0x5634FFu);
    EXPECT_EQ(::GetBkColor(dc), Views::Bars::kStatusBarBackground);
    bar.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(bar.turnoverControl));
    EXPECT_EQ(::GetTextColor(dc), 0xCA814Bu);
    ::DeleteDC(dc);
    // HTTRANSPARENT passes the mouse on to the window beneath in the same thread, so the host
    // receives it.
    EXPECT_EQ(static_cast<LRESULT>(bar.SendMessage(WM_NCHITTEST, 0, 0)), HTTRANSPARENT);
}

TEST_F(StatusBarTest, TickerStaysEmptyAfterAFailedRequest)
{
    // Zero is not the success code here. The reply does carry notices, so this shows that the code
    // decides and not the list, and that a step without notices does no harm.
    ReplyNotices(0, kTwoNotices);
    bar.ticker.Step();
    EXPECT_FALSE(bar.ticker.HasNotices());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(StatusBarTest, TickerFillsItsRowCyclingThroughTheNotices)
{
    ReplyNotices(RESCODE_SUCCESS, {{L"短", L"http://www.example.test/n"}});
    bar.ticker.Step();
    const auto shown = Shown();
    const Views::Bars::TickerBox area = bar.ticker.Area();
    ASSERT_GT(area.right, 200);
    ASSERT_GE(shown.size(), 2u);
    // The first link starts 20 from the left edge, and each following one starts 20 after the end
    // of the link before it.
    int expectedLeft = 20;
    for (const auto& link : shown) {
        EXPECT_EQ(link.title, L"短");  // one short notice, shown again and again
        EXPECT_EQ(link.box.left, expectedLeft);
        EXPECT_GT(link.box.right, link.box.left);
        // The two halves are truncated separately: in a row 30 high, a link 13 high starts at 15 -
        // 6 = 9, not at (30 - 13) / 2 = 8.
        EXPECT_EQ(link.box.top, (area.top + area.bottom) / 2 - link.box.Height() / 2);
        expectedLeft = link.box.right + 20;
    }
    EXPECT_GE(shown.back().box.right, area.right - 20);
    // Filling stops with the first link that reaches the right edge less 20, so the link before
    // the last must still fall short of it.
    EXPECT_LT(shown[shown.size() - 2].box.right, area.right - 20);
}

TEST_F(StatusBarTest, TickerMovesOnePixelPerTenthOfASecond)
{
    ReplyNotices(RESCODE_SUCCESS, kTwoNotices);
    bar.ticker.Step();
    const auto before = Shown();
    ASSERT_GE(before.size(), 2u);
    EXPECT_EQ(before[0].title, L"交易所公告：新品上市");
    EXPECT_EQ(before[1].title, L"关于春节休市的通知");

    Advance(99);
    bar.ticker.Step();
    EXPECT_EQ(Shown()[0].box.left, before[0].box.left);  // under a pixel: nothing moves
    Advance(250);
    bar.ticker.Step();
    // Time counts from the last step, even one that moved nothing: 250 ms give 2 pixels. Had the
    // earlier 99 ms been carried over, 349 ms would give 3.
    EXPECT_EQ(Shown()[0].box.left, before[0].box.left - 2);
    EXPECT_EQ(Shown()[1].box.left, before[1].box.left - 2);
}

TEST_F(StatusBarTest, LinkLeavingOnTheLeftEntersAgainOnTheRight)
{
    ReplyNotices(RESCODE_SUCCESS, kTwoNotices);
    bar.ticker.Step();
    const auto before = Shown();
    const HWND first = before[0].window;
    // At 100 ms a pixel, this moves the first link left by exactly its right edge. A link ending
    // at 150 needs 15000 ms, and then ends at 0, which already counts as gone.
    Advance(static_cast<int64_t>(before[0].box.right) * 100);
    bar.ticker.Step();
    const auto after = Shown();
    EXPECT_EQ(after[0].window, before[1].window);
    EXPECT_EQ(after.back().window, first);  // reused, not created anew
    // No link is left waiting for reuse: the one that left on the left has been taken for the new
    // place on the right.
    EXPECT_EQ(bar.ticker.IdleLinkCount(), 0u);
    EXPECT_GE(after.back().box.right, bar.ticker.Area().right - 20);
}

TEST_F(StatusBarTest, ResizingRecentresTheLinksWithoutMovingThemSideways)
{
    ReplyNotices(RESCODE_SUCCESS, kTwoNotices);
    bar.ticker.Step();
    const auto before = Shown();
    // The new height takes effect without a step. Half of 40 is the 20 used below, and the left
    // edges stay because no time has passed.
    bar.MoveWindow(0, 0, 1000, 40);
    const auto after = Shown();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].box.left, before[i].box.left);
        EXPECT_EQ(after[i].box.top, 20 - after[i].box.Height() / 2);
    }
}

TEST_F(StatusBarTest, MouseOverTheTickerHoldsItStill)
{
    ReplyNotices(RESCODE_SUCCESS, kTwoNotices);
    bar.ticker.Step();
    const int left = Shown()[0].box.left;
    RECT ticker{};
    bar.tickerWindow.GetWindowRect(&ticker);
    // This moves the real pointer, so the test needs a desktop that allows it; the position is in
    // screen coordinates, as GetWindowRect gives them.
    ASSERT_TRUE(::SetCursorPos(ticker.left + 2, ticker.top + 2));

    Advance(1000);
    // Goes through the bar's timer message and not through Step, because the check for the pointer
    // belongs to the timer's path. Without the hold, 1000 ms would move the links by 10 pixels.
    bar.SendMessage(WM_TIMER, Views::Bars::CStatusBarDlg::ID_TIMER_TICKER, 0);
    EXPECT_EQ(Shown()[0].box.left, left);

    ::SetCursorPos(ticker.left + 2, ticker.bottom + 50);
    Advance(100);
    bar.SendMessage(WM_TIMER, Views::Bars::CStatusBarDlg::ID_TIMER_TICKER, 0);
    // The held tick still moves the time mark on, so only the 100 ms after it count, which is 1
    // pixel and not 11.
    EXPECT_EQ(Shown()[0].box.left, left - 1);  // no jump for the paused second
}

TEST_F(StatusBarTest, OnlyNoticesWithAWebAddressOpenTheirPage)
{
    ReplyNotices(RESCODE_SUCCESS, kTwoNotices);
    bar.ticker.Step();
    const auto shown = Shown();
    for (size_t i = 0; i < 2; ++i) {
        // A point 2 pixels in at half height lies on the link's text, so press and release count
        // as a click.
        const LPARAM onLabel = MAKELPARAM(2, shown[i].box.Height() / 2);
        ::SendMessageW(shown[i].window, WM_LBUTTONDOWN, MK_LBUTTON, onLabel);
        ::SendMessageW(shown[i].window, WM_LBUTTONUP, 0, onLabel);
        ::SendMessageW(shown[i].window, WM_CHAR, VK_RETURN, 0);
    }
    // Both links get the same click and the same Enter. The second notice's address is not a web
    // address, so its two attempts leave no request here.
    ASSERT_EQ(opened.size(), 2u);  // the click and Enter on the first link
    for (const ATL::ShellOpenRequest& request : opened) {
        EXPECT_EQ(request.operation, L"open");
        EXPECT_EQ(request.file, L"http://www.example.test/notice/1");
        EXPECT_EQ(request.show, SW_SHOWNORMAL);
    }
}

// A notice's title comes from the server: one past the bound is cut, ending
// in "…", before its link measures it and paints it at every step of the
// ticker; one at the bound shows whole.
TEST(NoticeLinkTest, ATitlePastTheBoundIsCutWithTheMark)
{
    constexpr size_t kBound = Views::Bars::NoticeLink::kTitleLimit;
    // The mark counts towards the bound: a title one character too long keeps kBound - 1
    // characters plus the mark, and a title of four million characters gives exactly the same
    // text.
    const struct {
        size_t length;
        std::wstring shown;
    } cases[] = {
        {kBound, std::wstring(kBound, L'告')},
        {kBound + 1, std::wstring(kBound - 1, L'告') + L"\u2026"},
        {4 * 1024 * 1024, std::wstring(kBound - 1, L'告') + L"\u2026"},
    };
    BarsTest::HostWindow host;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        Views::Bars::NoticeLink link;
        RECT nowhere{};
        ASSERT_NE(link.Create(host.handle, nowhere, nullptr, WS_CHILD), nullptr);
        link.SetNotice(std::wstring(c.length, L'告'), L"http://www.example.test/n");
        const std::wstring label = link.GetLabel().GetStdString();
        EXPECT_EQ(label.size(), c.shown.size());
        // A plain truth check keeps a failure from printing a title that may be millions of
        // characters long; the last character is enough to tell whether the mark is there.
        EXPECT_TRUE(label == c.shown) << "ends in U+" << std::hex << static_cast<unsigned>(label.back());
        link.DestroyWindow();
    }
}

// A notice without a title shows the address of its page instead: that text
// is cut as a title is, while the link still opens the whole address. A
// surrogate pair at the cut goes whole or not at all.
TEST(NoticeLinkTest, TheShownTextIsCutWhetherTitleOrAddressAndTheWholeAddressOpens)
{
    constexpr size_t kBound = Views::Bars::NoticeLink::kTitleLimit;
    const std::wstring site = L"http://www.example.test/";
    const std::wstring longAddress = site + std::wstring(4000, L'a');
    // On Windows the emoji takes two wchar_t units, here at kBound - 2 and kBound - 1. A cut after
    // kBound - 1 units would keep only its first half, so the whole pair goes and the result is
    // one unit shorter than the bound.
    const std::wstring pairAtTheCut = site + std::wstring(kBound - 2 - site.size(), L'a') + L"\U0001F600" + L"bbbb";
    const std::wstring titlePairAtTheCut = std::wstring(kBound - 2, L'告') + L"\U0001F600" + L"告告";
    const std::wstring addressAtTheBound = site + std::wstring(kBound - site.size(), L'a');
    // Without a title, an address that cannot be opened is not shown either: the link stays blank.
    const std::wstring notWeb = L"javascript:" + std::wstring(4000, L'a');
    const struct {
        const char* name;
        std::wstring title;
        std::wstring url;
        std::wstring shown;
        bool opens;
    } cases[] = {
        {"no title, a long address", L"", longAddress, longAddress.substr(0, kBound - 1) + L"\u2026", true},
        {"no title, a pair at the cut", L"", pairAtTheCut, pairAtTheCut.substr(0, kBound - 2) + L"\u2026", true},
        {"no title, an address at the bound", L"", addressAtTheBound, addressAtTheBound, true},
        {"a title with a pair at the cut", titlePairAtTheCut, site, titlePairAtTheCut.substr(0, kBound - 2) + L"\u2026",
         true},
        {"no title, not a web address", L"", notWeb, L"", false},
    };
    BarsTest::HostWindow host;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> opened;
        // The handler lives for one pass and writes to that pass's own list, so openings from
        // different cases do not mix.
        ATL::ScopedShellOpenHandler shellOpens{[&opened](const ATL::ShellOpenRequest& request) {
            opened.push_back(request.file);
            return true;
        }};
        Views::Bars::NoticeLink link;
        RECT nowhere{};
        ASSERT_NE(link.Create(host.handle, nowhere, nullptr, WS_CHILD), nullptr);
        link.SetNotice(c.title, c.url);
        // A link paints its label, or its address when the label is empty.
        const std::wstring shown = (link.GetLabel().IsEmpty() ? link.GetHyperLink() : link.GetLabel()).GetStdString();
        EXPECT_EQ(shown.size(), c.shown.size());
        EXPECT_TRUE(shown == c.shown);
        EXPECT_EQ(link.OpensPage(), c.opens);
        link.Navigate();
        // Compares with the full address, which catches a link that opens its shortened text; a
        // link that opens nothing must leave the list empty.
        EXPECT_EQ(opened, c.opens ? std::vector<std::wstring>{c.url} : std::vector<std::wstring>{});
        link.DestroyWindow();
    }
}

TEST_F(StatusBarTest, DestroyingTheBarDestroysItsLinks)
{
    ReplyNotices(RESCODE_SUCCESS, kTwoNotices);
    bar.ticker.Step();
    // The window handles are copied first, because the ticker's own list is empty once the bar is
    // destroyed.
    const auto shown = Shown();
    ASSERT_FALSE(shown.empty());
    bar.DestroyWindow();
    for (const auto& link : shown)
        EXPECT_FALSE(::IsWindow(link.window));
    EXPECT_TRUE(bar.ticker.ShownLinks().empty());
}

// A reply that outlives its bar finds nothing to fill, even when the next
// bar was made in the very memory the gone one had (as a freed block is
// handed out again): it must not reach that bar either.
TEST(StatusBarLifetimeTest, NoticeReplyAfterTheBarIsGoneIsDropped)
{
    using Views::Bars::CStatusBarDlg;
    BarsTest::FakeStatusBarOwner owner;
    BarsTest::HostWindow host;
    // Raw storage with the alignment of the bar lets the test build two bars at the same address
    // in turn. A reply guarded only by comparing the bar's address would take the second for the
    // first.
    alignas(CStatusBarDlg) unsigned char place[sizeof(CStatusBarDlg)];

    auto* gone = new (place) CStatusBarDlg(&owner);
    ASSERT_NE(gone->Create(host.handle), nullptr);
    ASSERT_TRUE(owner.pendingNotices);
    // A copy is needed: creating the next bar makes its own request, which replaces the callback
    // stored in the owner.
    const BarsTest::FakeStatusBarOwner::NoticesCallback lateReply = owner.pendingNotices;
    gone->~CStatusBarDlg();

    auto* next = new (place) CStatusBarDlg(&owner);
    ASSERT_NE(next->Create(host.handle), nullptr);
    lateReply(RESCODE_SUCCESS, L"", kTwoNotices);
    // The old callback must have noticed that its bar ended, although a live bar now sits at that
    // address.
    EXPECT_FALSE(next->ticker.HasNotices());

    // By now this is the second bar's callback. It shows that the bar does take notices, so the
    // check above did not pass for lack of a working ticker.
    owner.pendingNotices(RESCODE_SUCCESS, L"", kTwoNotices);  // its own reply still arrives
    EXPECT_TRUE(next->ticker.HasNotices());
    // Placement new has no matching automatic cleanup, so the destructor is called by hand, while
    // owner and host still exist.
    next->~CStatusBarDlg();
}

}  // namespace
