// The modal-dialog base: caption band, hit test, the 500 ms pump and the
// withdrawal of pending web-service requests. The web service and the quote
// connection are fakes installed through the pump's hooks.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PixelProbe.h"
#include "UiTestDialogs.h"
#include "ui/CDialogBase.h"
#include "windowlayer/CDialogImpl.h"

namespace {

constexpr COLORREF kDark = 0x302723;

// Queued results with callbacks and a map of wanted request ids, like the
// web service client's, plus a poll counter for the quote connection.
class FakeServices {
public:
    FakeServices()
    {
        // The hooks are static and the lambdas capture this object, so the destructor has to clear
        // them before the object is gone.
        Dialogs::DialogPump::SetHandlers([this] { DispatchResults(); }, [this] { log.push_back("poll"); });
        Dialogs::DialogPump::SetRequestCanceller([this](int id) {
            log.push_back("cancel " + std::to_string(id));
            const auto found = pendingRequests.find(id);
            // Cancelling marks the request as unwanted but keeps its entry until the reply is
            // dispatched. An unknown id, such as 99 in a test below, is logged and adds no entry.
            if (found != pendingRequests.end()) found->second = false;
        });
    }
    ~FakeServices()
    {
        Dialogs::DialogPump::SetHandlers(nullptr, nullptr);
        Dialogs::DialogPump::SetRequestCanceller(nullptr);
    }

    // Ids count up from 1 in each new object, which is why the tests can expect "cancel 1" for the
    // first request.
    int Send(std::function<void()> callback)
    {
        const int id = nextId++;
        pendingRequests[id] = true;
        callbacks[id] = std::move(callback);
        return id;
    }
    // Only queues the id; the callback runs later, inside DispatchResults.
    void Reply(int id) { replies.push_back(id); }

    void DispatchResults()
    {
        log.push_back("results");
        while (!replies.empty()) {
            const int id = replies.front();
            // The id leaves the queue before its callback runs, so a callback that queues or
            // dispatches further replies does not meet it again.
            replies.pop_front();
            // A withdrawn request is skipped here and erased below. An id that is not in the map
            // is inserted as false by the lookup, so its callback does not run either.
            if (pendingRequests[id]) callbacks[id]();
            pendingRequests.erase(id);
        }
    }

    std::vector<std::string> log;
    std::map<int, bool> pendingRequests;
    std::map<int, std::function<void()>> callbacks;
    std::deque<int> replies;
    int nextId = 1;
};

// The last template argument is 1 here and 0 in PlainDialog; the caption tests compare the two.
class CaptionDialog : public ATL::CDialogImpl<CaptionDialog>,
                      public Dialogs::CDialogBase<CaptionDialog, kDark, 1> {
public:
    enum { IDD = IDD_UI_FORM };
    BEGIN_MSG_MAP(CaptionDialog)
        CHAIN_MSG_MAP(Dialogs::CDialogBase<CaptionDialog, kDark, 1>)
    END_MSG_MAP()
};

class PlainDialog : public ATL::CDialogImpl<PlainDialog>,
                    public Dialogs::CDialogBase<PlainDialog, 0xFFFFFF, 0> {
public:
    enum { IDD = IDD_UI_FORM };
    std::vector<UINT_PTR> ownTimers;

    // The dialog's own timer handler stands before the chained base, so it sees the pump's ticks
    // as well as other timers.
    BEGIN_MSG_MAP(PlainDialog)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        CHAIN_MSG_MAP(Dialogs::CDialogBase<PlainDialog, 0xFFFFFF, 0>)
    END_MSG_MAP()

private:
    LRESULT OnTimer(UINT, WPARAM id, LPARAM, BOOL& handled)
    {
        ownTimers.push_back(id);
        handled = FALSE;  // the base decides about its pump
        return 0;
    }
};

// A modal dialog that sends one request when it starts. Its callback
// closes it with 1; its cancel button closes it with 2.
class RequestDialog : public ATL::CDialogImpl<RequestDialog>,
                      public Dialogs::CDialogBase<RequestDialog, 0xFFFFFF, 1> {
public:
    enum { IDD = IDD_UI_FORM };
    RequestDialog(FakeServices& services, bool cancelAtOnce) : services_(services), cancelAtOnce_(cancelAtOnce) {}

    int requestId = 0;
    bool callbackRan = false;

    BEGIN_MSG_MAP(RequestDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        CHAIN_MSG_MAP(Dialogs::CDialogBase<RequestDialog, 0xFFFFFF, 1>)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        // Results are delivered only on this timer's ticks, so without it the modal loop would
        // never get the reply.
        SetTimer(Dialogs::ID_TIMER_DIALOG_PUMP, Dialogs::DIALOG_PUMP_INTERVAL_MS);
        requestId = services_.Send([this] {
            services_.log.push_back("callback");
            callbackRan = true;
            // The timer stops before the dialog is closed, so no further tick is due while it goes
            // away.
            KillTimer(Dialogs::ID_TIMER_DIALOG_PUMP);
            EndDialog(1);
        });
        // The dialog can withdraw only the ids in this list, both on cancel and when its window is
        // destroyed.
        pendingRequestIds.push_back(requestId);
        if (cancelAtOnce_) {
            // Posted, not sent, so the cancel button is handled once the modal loop runs, and
            // ahead of the first timer tick.
            PostMessage(WM_COMMAND, IDCANCEL);
        } else {
            services_.Reply(requestId);  // arrives while the modal loop runs
        }
        return TRUE;
    }
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        // Withdrawing also empties the list, so destroying the window afterwards does not cancel
        // the same id a second time.
        CancelPendingRequests();
        EndDialog(2);
        return 0;
    }
    FakeServices& services_;
    bool cancelAtOnce_;
};

TEST(CaptionBand, TopFiftyRowsDragTheWindow)
{
    CaptionDialog dialog;
    ASSERT_NE(dialog.Create(nullptr), nullptr);
    // The hit-test message takes screen coordinates, so each client row is converted first.
    auto hitTestAt = [&](int y) {
        POINT point{40, y};
        ::ClientToScreen(dialog.m_hWnd, &point);
        return dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    };
    EXPECT_EQ(hitTestAt(0), HTCAPTION);
    // Rows 0 to 49 make up the fifty; row 50 is the first that belongs to the client area.
    EXPECT_EQ(hitTestAt(49), HTCAPTION);
    EXPECT_EQ(hitTestAt(50), HTCLIENT);
    EXPECT_EQ(hitTestAt(120), HTCLIENT);
}

TEST(CaptionBand, WithoutACaptionTheDefaultHitTestApplies)
{
    PlainDialog dialog;
    ASSERT_NE(dialog.Create(nullptr), nullptr);
    POINT point{40, 10};
    ::ClientToScreen(dialog.m_hWnd, &point);
    EXPECT_EQ(dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)), HTCLIENT);
}

TEST(CaptionBand, IsPaintedFromBitmap259AcrossTheWidth)
{
    CaptionDialog dialog;
    ASSERT_NE(dialog.Create(nullptr), nullptr);
    PixelProbe probe(dialog.m_hWnd);
    EXPECT_EQ(probe.result(), 1);
    // The left edge, the middle and the right edge are probed, so a band that ends short of the
    // full width is noticed.
    const int right = probe.width() - 1;
    for (const int x : {0, right / 2, right}) {
        EXPECT_EQ(probe.At(x, 0), RGB(245, 248, 249)) << x;
        EXPECT_EQ(probe.At(x, 48), RGB(245, 248, 249)) << x;
        // Row 49 is the band's last and has a colour of its own; from row 50 on the dialog
        // background shows.
        EXPECT_EQ(probe.At(x, 49), RGB(234, 234, 234)) << x;
        EXPECT_EQ(probe.At(x, 50), kDark) << x;
    }
}

TEST(DialogPump, DeliversAQueuedResultThenPollsWhileTheDialogRunsModally)
{
    FakeServices services;
    RequestDialog dialog(services, false);
    // The callback leaves its id in the dialog's list, so destroying the window still cancels it.
    // That is the "cancel 1" at the end of the log, after the tick that closed the dialog has
    // finished its poll.
    EXPECT_EQ(dialog.DoModal(nullptr), 1);
    EXPECT_TRUE(dialog.callbackRan);
    // The tick runs the results (the callback ends the dialog), then polls.
    EXPECT_EQ(services.log, (std::vector<std::string>{"results", "callback", "poll", "cancel 1"}));
}

TEST(DialogPump, OtherTimersRunNeitherResultsNorPoll)
{
    FakeServices services;
    PlainDialog dialog;
    ASSERT_NE(dialog.Create(nullptr), nullptr);
    // The message is sent directly, so no real timer has to elapse. Timer 5 is passed on to the
    // base, which ignores it because it is not the pump's.
    dialog.SendMessage(WM_TIMER, 5);
    EXPECT_TRUE(services.log.empty());
    EXPECT_EQ(dialog.ownTimers, std::vector<UINT_PTR>{5});
    dialog.SendMessage(WM_TIMER, Dialogs::ID_TIMER_DIALOG_PUMP);
    EXPECT_EQ(services.log, (std::vector<std::string>{"results", "poll"}));
}

TEST(PendingRequests, CancelMarksTheDialogsIdsOldestFirst)
{
    FakeServices services;
    services.pendingRequests = {{1, true}, {2, true}, {3, true}};
    PlainDialog dialog;
    // The order is that of the list, not of the numbers. Id 99 is unknown to the service, and id 2
    // is not the dialog's, so it has to stay wanted.
    dialog.pendingRequestIds = {3, 1, 99};
    // The dialog has no window here; withdrawing needs only the list and the hook.
    dialog.CancelPendingRequests();
    EXPECT_EQ(services.log, (std::vector<std::string>{"cancel 3", "cancel 1", "cancel 99"}));
    EXPECT_EQ(services.pendingRequests, (std::map<int, bool>{{1, false}, {2, true}, {3, false}}));
    EXPECT_TRUE(dialog.pendingRequestIds.empty());
}

TEST(PendingRequests, ALateReplyDoesNotReachACancelledDialog)
{
    FakeServices services;
    {
        RequestDialog dialog(services, true);
        EXPECT_EQ(dialog.DoModal(nullptr), 2);
        // The reply is queued after the dialog has closed, while its request is already marked as
        // unwanted.
        services.Reply(dialog.requestId);
    }
    // The dialog object no longer exists and the stored callback still captures it, so only the
    // unwanted mark keeps the callback from touching a dead object.
    services.DispatchResults();
    EXPECT_EQ(services.log, (std::vector<std::string>{"cancel 1", "results"}));
}

// Handles WM_DESTROY itself and does not pass it on to the base.
class DestroyKeepingDialog : public ATL::CDialogImpl<DestroyKeepingDialog>,
                             public Dialogs::CDialogBase<DestroyKeepingDialog, 0xFFFFFF, 0> {
public:
    enum { IDD = IDD_UI_FORM };
    int destroys = 0;

    BEGIN_MSG_MAP(DestroyKeepingDialog)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        CHAIN_MSG_MAP(Dialogs::CDialogBase<DestroyKeepingDialog, 0xFFFFFF, 0>)
    END_MSG_MAP()

private:
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&)
    {
        ++destroys;
        return 0;
    }
};

template <class Dialog>
class DestroyedDialogTest : public ::testing::Test {};

using DestroyedDialogs = ::testing::Types<PlainDialog, DestroyKeepingDialog>;
// The same test runs for a dialog that leaves WM_DESTROY to the base and for one that keeps it to
// itself.
TYPED_TEST_SUITE(DestroyedDialogTest, DestroyedDialogs);

TYPED_TEST(DestroyedDialogTest, DestroyingTheWindowWithdrawsWhatIsStillPending)
{
    FakeServices services;
    services.pendingRequests = {{4, true}, {5, true}};
    TypeParam dialog;
    ASSERT_NE(dialog.Create(nullptr), nullptr);
    dialog.pendingRequestIds = {4, 5};
    // Nothing calls CancelPendingRequests here; the destruction alone must withdraw both ids, even
    // if the message map does not reach the base.
    dialog.DestroyWindow();
    EXPECT_EQ(services.log, (std::vector<std::string>{"cancel 4", "cancel 5"}));
    EXPECT_EQ(services.pendingRequests, (std::map<int, bool>{{4, false}, {5, false}}));
    EXPECT_TRUE(dialog.pendingRequestIds.empty());
}

TEST(PendingRequests, ADialogKeepingWmDestroyStillSeesIt)
{
    DestroyKeepingDialog dialog;
    ASSERT_NE(dialog.Create(nullptr), nullptr);
    dialog.DestroyWindow();
    // The withdrawal must not take the message away from the derived handler, and must not deliver
    // it twice.
    EXPECT_EQ(dialog.destroys, 1);
}

}  // namespace
