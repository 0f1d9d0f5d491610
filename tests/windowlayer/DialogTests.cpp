// A real dialog from a template: message-map chaining, the dialog
// procedure's result rules, modal end codes, binding before WM_INITDIALOG,
// the handled flag, and what happens at destruction.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestDialogs.h"
#include "windowlayer/CDialogImpl.h"
#include "windowlayer/MessageCrackers.h"
#include "windowlayer/ModalRuns.h"
#include "windowlayer/WindowBinding.h"

namespace {

// Drives real dialog windows through sent and posted messages and checks which handler answered,
// what came back and in which order things happened. FormDialog is created modeless by the
// fixture; its map tries its own entries first and then chains to AnswerMixin, and both record
// what they saw in public members the tests read. EndingDialog covers modal runs: it posts WM_END
// to itself during initialisation and its handler ends the run with a fixed code. The message ids
// below select the routes through these maps.
constexpr UINT WM_OWN = WM_APP + 1;          // the dialog's own map answers
constexpr UINT WM_MIXIN = WM_APP + 2;        // only the mix-in answers
constexpr UINT WM_PASSED_ON = WM_APP + 3;    // the dialog declines, the mix-in answers
constexpr UINT WM_NOBODY = WM_APP + 4;       // nobody answers
constexpr UINT WM_NESTED = WM_APP + 5;       // handled inside another handler
constexpr UINT WM_THROWS = WM_APP + 6;
constexpr UINT WM_END = WM_APP + 7;          // ends the modal run with wParam
constexpr UINT WM_DESTROY_SELF = WM_APP + 8;

// Has entries for WM_OWN and WM_TIMER too, although the dialog's map handles both first. An empty
// seen list therefore proves that the chain stopped at the dialog, not that the mix-in had no
// entry.
template <class T>
class AnswerMixin {
public:
    std::vector<UINT> seen;

    BEGIN_MSG_MAP(AnswerMixin)
        MESSAGE_HANDLER(WM_OWN, OnAnswer)
        MESSAGE_HANDLER(WM_MIXIN, OnAnswer)
        MESSAGE_HANDLER(WM_PASSED_ON, OnAnswer)
        MESSAGE_HANDLER(WM_TIMER, OnAnswer)
    END_MSG_MAP()

private:
    LRESULT OnAnswer(UINT message, WPARAM, LPARAM, BOOL&)
    {
        seen.push_back(message);
        // The reply encodes the message, so a result can be traced to its sender: WM_MIXIN is
        // WM_APP + 2 and gives 1002, WM_PASSED_ON gives 1003.
        return 1000 + message - WM_APP;
    }
};

// The chain entry stands last in the map, so the mix-in sees a message only if no entry above it
// matched or the matching handler declined.
class FormDialog : public ATL::CDialogImpl<FormDialog>, public AnswerMixin<FormDialog> {
public:
    enum { IDD = IDD_TEST_FORM };

    // Filled from WM_SETFONT, which the dialog manager sends before WM_INITDIALOG; a null here
    // means the object was not yet bound to its window at that point.
    HWND handleAtSetFont = nullptr;
    bool initialised = false;
    // Owned by this object and deleted in its destructor. The unusual colour is irrelevant; the
    // test compares the handle itself.
    HBRUSH labelBrush = ::CreateSolidBrush(RGB(1, 2, 3));
    // One list shared by several handlers, so that a test can compare their relative order and not
    // just whether they ran.
    std::vector<std::string> events;
    int finalMessages = 0;
    HWND finalHandle = nullptr;

    ~FormDialog() override { ::DeleteObject(labelBrush); }

    BEGIN_MSG_MAP(FormDialog)
        MESSAGE_HANDLER(WM_SETFONT, OnSetFont)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_OWN, OnOwn)
        MESSAGE_HANDLER(WM_PASSED_ON, OnDecline)
        MESSAGE_HANDLER(WM_NESTED, OnNested)
        MESSAGE_HANDLER(WM_THROWS, OnThrows)
        MESSAGE_HANDLER(WM_END, OnEnd)
        MESSAGE_HANDLER(WM_DESTROY_SELF, OnDestroySelf)
        MSG_WM_TIMER(OnTimer)
        MSG_WM_KEYDOWN(OnKeyDown)
        MESSAGE_HANDLER(WM_CTLCOLORSTATIC, OnCtlColorStatic)
        CHAIN_MSG_MAP(AnswerMixin<FormDialog>)
    END_MSG_MAP()

    void OnFinalMessage(HWND hwnd) override
    {
        ++finalMessages;
        finalHandle = hwnd;
        events.push_back("final");
    }

private:
    LRESULT OnSetFont(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (handleAtSetFont == nullptr) {
            handleAtSetFont = m_hWnd;
        }
        // Declining lets the message go on to default processing, so recording the handle does not
        // swallow the font change.
        handled = FALSE;
        return 0;
    }
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        initialised = true;
        return TRUE;
    }
    LRESULT OnOwn(UINT, WPARAM, LPARAM, BOOL&) { return 11; }
    LRESULT OnDecline(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        // A declined message must not leak this handler's result: the sender has to get the
        // mix-in's 1003, never this 99.
        handled = FALSE;
        return 99;
    }
    LRESULT OnNested(UINT, WPARAM, LPARAM, BOOL&) { return 55; }
    LRESULT OnThrows(UINT, WPARAM, LPARAM, BOOL&) { throw std::runtime_error("handler failed"); }
    LRESULT OnEnd(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        EndDialog(static_cast<int>(wParam));
        return 0;
    }
    LRESULT OnDestroySelf(UINT, WPARAM, LPARAM, BOOL&)
    {
        // The window is already gone when this call returns, but the handler still uses its own
        // members on the next line. That is why OnFinalMessage has to wait until the outermost
        // handler has left: an override that deletes the object would otherwise pull it away here.
        DestroyWindow();
        events.push_back("handler returns");
        return 0;
    }
    // Declines the timer, but only after a nested message was handled in
    // between: the decline must survive the nested dispatch.
    void OnTimer(UINT_PTR)
    {
        // The decline has to be set before the nested send. Set afterwards, it would overwrite
        // whatever the nested dispatch left behind and the test would prove nothing.
        SetMsgHandled(FALSE);
        ::SendMessageW(m_hWnd, WM_KEYDOWN, VK_F10, 0);
    }
    // Does not decline, so its message ends as handled. If the nested dispatch shared one flag
    // with the timer, that would turn the timer's FALSE into TRUE and the mix-in would never see
    // WM_TIMER.
    void OnKeyDown(UINT, UINT, UINT) { events.push_back("key"); }
    LRESULT OnCtlColorStatic(UINT, WPARAM, LPARAM lParam, BOOL& handled)
    {
        // For this message lParam is the handle of the control about to be painted. Other static
        // controls are declined and keep their default colours.
        if (::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != IDC_TEST_LABEL) {
            handled = FALSE;
            return 0;
        }
        return reinterpret_cast<LRESULT>(labelBrush);
    }
};

// Sends a message to the dialog the way another window would.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    // The window belongs to the calling thread, so the handlers have finished when this returns
    // and the recorded members can be checked at once.
    return ::SendMessageW(hwnd, message, wParam, lParam);
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(dialog.Create(nullptr), nullptr); }
    void TearDown() override
    {
        // A test may have destroyed the window itself, which leaves m_hWnd null.
        if (dialog.m_hWnd != nullptr) {
            dialog.DestroyWindow();
        }
    }
    FormDialog dialog;
};

TEST_F(DialogTest, ObjectIsBoundBeforeInitDialog)
{
    EXPECT_TRUE(dialog.initialised);
    EXPECT_EQ(dialog.handleAtSetFont, dialog.m_hWnd);
}

TEST_F(DialogTest, MapsChainFromTheDialogToTheMixinToTheDefault)
{
    struct Case {
        UINT message;
        LRESULT result;
        std::vector<UINT> mixinSaw;
    };
    const Case cases[] = {
        {WM_OWN, 11, {}},                         // the dialog's own entry wins
        {WM_MIXIN, 1002, {WM_MIXIN}},             // goes on to the mix-in
        {WM_PASSED_ON, 1003, {WM_PASSED_ON}},     // declined by the dialog
        {WM_NOBODY, 0, {}},                       // default dialog processing
    };
    for (const Case& c : cases) {
        // The fixture's dialog is shared by the rows, so what an earlier row recorded has to go
        // first.
        dialog.seen.clear();
        // Results of ordinary messages travel through DWLP_MSGRESULT.
        EXPECT_EQ(Send(dialog.m_hWnd, c.message), c.result) << c.message - WM_APP;
        EXPECT_EQ(dialog.seen, c.mixinSaw) << c.message - WM_APP;
    }
}

TEST_F(DialogTest, ColourMessagesReturnTheirResultDirectly)
{
    HDC dc = ::GetDC(dialog.m_hWnd);
    const LRESULT brush = Send(dialog.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                               reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDC_TEST_LABEL).m_hWnd));
    ::ReleaseDC(dialog.m_hWnd, dc);
    // A dialog procedure normally returns only TRUE or FALSE and leaves the result in
    // DWLP_MSGRESULT. Colour messages are an exception: the brush must be the return value itself,
    // or the system would take a bare TRUE for a brush handle.
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), dialog.labelBrush);
    EXPECT_TRUE(ATL::CDialogImplCore::ReturnsResultDirectly(WM_INITDIALOG));
    EXPECT_FALSE(ATL::CDialogImplCore::ReturnsResultDirectly(WM_NCHITTEST));
}

TEST_F(DialogTest, HandledFlagSurvivesANestedDispatch)
{
    dialog.seen.clear();
    // No timer is running; the message is sent by hand with 7 as the timer id, so it arrives
    // exactly once.
    Send(dialog.m_hWnd, WM_TIMER, 7);
    EXPECT_EQ(dialog.events, std::vector<std::string>{"key"});
    // The timer handler declined before the nested key-down was handled, so
    // the timer still reached the mix-in.
    EXPECT_EQ(dialog.seen, std::vector<UINT>{WM_TIMER});
}

TEST_F(DialogTest, ExceptionsStopAtTheDialogProcedure)
{
    std::string reported;
    // The handler captures a local by reference, so it has to be reset before this test returns;
    // otherwise a later error would write to a dead string.
    ATL::SetWindowProcErrorHandler([&](const char* what) { reported = what; });
    // The exception is thrown inside a window procedure called by the system, whose frames it must
    // not cross. The sender just gets 0.
    EXPECT_EQ(Send(dialog.m_hWnd, WM_THROWS), 0);
    ATL::SetWindowProcErrorHandler(nullptr);
    EXPECT_NE(reported.find("handler failed"), std::string::npos);
    EXPECT_EQ(Send(dialog.m_hWnd, WM_OWN), 11);  // the dialog still works
}

TEST_F(DialogTest, HandleIsClearedAndFinalMessageRunsAfterTheOutermostHandler)
{
    // Kept in a local because m_hWnd is cleared by the destruction, while the test still has to
    // ask about the old window.
    const HWND hwnd = dialog.m_hWnd;
    Send(hwnd, WM_DESTROY_SELF);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.finalMessages, 1);
    EXPECT_EQ(dialog.finalHandle, hwnd);
    // "final" comes second although the window was destroyed before the handler's last lines ran.
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"handler returns", "final"}));
}

TEST(DialogLifetime, DeletingTheObjectDestroysItsWindowWithoutCallingBack)
{
    auto* dialog = new FormDialog;
    // Saved before the delete, since afterwards only the system can be asked whether the window
    // still exists.
    const HWND hwnd = dialog->Create(nullptr);
    ASSERT_NE(hwnd, nullptr);
    delete dialog;
    EXPECT_FALSE(::IsWindow(hwnd));
}

// Ends the modal run from inside it, with the code the test gives.
class EndingDialog : public ATL::CDialogImpl<EndingDialog> {
public:
    enum { IDD = IDD_TEST_FORM };
    explicit EndingDialog(int code) : code_(code) {}
    // Stays -1 if the inner dialog never ran, which is no end code used here.
    int innerResult = -1;
    bool runInner = false;

    BEGIN_MSG_MAP(EndingDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_END, OnEnd)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        if (runInner) {
            // A modal dialog run from inside another's initialisation.
            EndingDialog inner(1007);
            // Blocks in the inner dialog's own loop until that one ends, while the outer dialog is
            // still inside WM_INITDIALOG. The inner object leaves runInner false, so the nesting
            // stops at one level.
            innerResult = static_cast<int>(inner.DoModal(m_hWnd));
        }
        // Posted, not sent, so the end comes from the modal loop after initialisation is complete.
        // It also follows the inner run, so the inner loop cannot pick it up.
        PostMessage(WM_END);
        return TRUE;
    }
    LRESULT OnEnd(UINT, WPARAM, LPARAM, BOOL&)
    {
        // The code comes from the constructor; the message is posted without a wParam.
        EndDialog(code_);
        return 0;
    }
    int code_;
};

TEST(ModalDialog, ReturnsTheEndCode)
{
    // 1007 stands for codes beyond the standard button ids, which must come back unchanged as
    // well.
    for (const int code : {1, 2, 1007}) {
        EndingDialog dialog(code);
        EXPECT_EQ(dialog.DoModal(nullptr), code);
        EXPECT_EQ(dialog.m_hWnd, nullptr);
    }
}

TEST(ModalDialog, RunsInsideAnotherDialogsInitialisation)
{
    EndingDialog outer(2);
    outer.runInner = true;
    EXPECT_EQ(outer.DoModal(nullptr), 2);
    EXPECT_EQ(outer.innerResult, 1007);
}

TEST(ModalDialog, AHandlerCanAnswerWithoutShowingIt)
{
    std::vector<ATL::ModalRunRequest> requests;
    ATL::ScopedModalRunHandler answer([&](const ATL::ModalRunRequest& request) -> std::optional<INT_PTR> {
        requests.push_back(request);
        // Differs from the dialog's own code 1, so getting 1007 back proves that the answer came
        // from the handler and the dialog did not run its course.
        return 1007;
    });
    EndingDialog dialog(1);
    EXPECT_EQ(dialog.DoModal(nullptr), 1007);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].templateId, static_cast<UINT>(IDD_TEST_FORM));
    EXPECT_EQ(requests[0].dialog, &dialog);
    // Looks for a part of the name, so a qualifier or prefix around it does not matter.
    EXPECT_NE(std::string(requests[0].className).find("EndingDialog"), std::string::npos);
}

}  // namespace
