// Windows of the program's own classes and subclassed controls.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "windowlayer/CWindowImpl.h"
#include "windowlayer/MessageCrackers.h"
#include "windowlayer/WindowBinding.h"

namespace {

// Messages from WM_APP up to 0xBFFF are left to applications, so the system controls subclassed
// below give them no meaning of their own.
constexpr UINT WM_PING = WM_APP + 20;
constexpr UINT WM_THROWS = WM_APP + 21;

// The window most tests here create. It answers a ping with twice its wParam, throws on request
// and sends its children's notifications back to them; the public fields let a test watch its
// creation and its end.
class CountingWindow : public ATL::CWindowImpl<CountingWindow> {
public:
    DECLARE_WND_CLASS_EX(L"Ostrane.Test.CountingWindow", CS_DBLCLKS, COLOR_WINDOW)

    std::vector<std::string>* log = nullptr;
    // For objects made with new only: a window on the stack would be destroyed twice.
    bool deleteOnFinal = false;
    bool sawCreate = false;

    BEGIN_MSG_MAP(CountingWindow)
        MSG_WM_CREATE(OnCreate)
        MESSAGE_HANDLER(WM_PING, OnPing)
        MESSAGE_HANDLER(WM_THROWS, OnThrows)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

    void OnFinalMessage(HWND) override
    {
        // The log entry comes first, since no member may be touched once the object has deleted
        // itself.
        if (log) log->push_back("final");
        if (deleteOnFinal) delete this;
    }

private:
    int OnCreate(LPCREATESTRUCT)
    {
        // WM_CREATE arrives while Create is still running, so this proves the handle is bound by
        // the message itself and not from Create's return value.
        sawCreate = m_hWnd != nullptr;
        return 0;
    }
    LRESULT OnPing(UINT, WPARAM wParam, LPARAM, BOOL&) { return static_cast<LRESULT>(wParam) * 2; }
    LRESULT OnThrows(UINT, WPARAM, LPARAM, BOOL&) { throw std::logic_error("boom"); }
};

// A static control subclassed: it answers a reflected command of its own.
class ReflectedStatic : public ATL::CWindowImpl<ReflectedStatic> {
public:
    int reflectedCommands = 0;

    // Order counts: the map's own handlers are tried first, and the default reflection handler
    // takes the reflected messages they leave.
    BEGIN_MSG_MAP(ReflectedStatic)
        MESSAGE_HANDLER(ATL::OCM_COMMAND, OnReflectedCommand)
        MESSAGE_HANDLER(WM_PING, OnPing)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

private:
    LRESULT OnReflectedCommand(UINT, WPARAM, LPARAM, BOOL&)
    {
        // The 77 returned below travels back through the parent's reflection and becomes the
        // result of the WM_COMMAND sent to the parent.
        ++reflectedCommands;
        return 77;
    }
    LRESULT OnPing(UINT, WPARAM, LPARAM, BOOL&) { return 5; }
};

TEST(WindowImpl, CreatesItsOwnClassAndBindsAtTheFirstMessage)
{
    CountingWindow window;
    const RECT rect{0, 0, 100, 50};
    ASSERT_NE(window.Create(nullptr, rect, L"w", WS_POPUP), nullptr);
    EXPECT_TRUE(window.sawCreate);
    wchar_t className[64] = {};
    ::GetClassNameW(window.m_hWnd, className, 64);
    EXPECT_STREQ(className, L"Ostrane.Test.CountingWindow");
    EXPECT_EQ(window.SendMessage(WM_PING, 21), 42);
    window.DestroyWindow();
    EXPECT_EQ(window.m_hWnd, nullptr);
}

TEST(WindowImpl, AnObjectMayDeleteItselfInOnFinalMessage)
{
    std::vector<std::string> log;
    // No delete follows: the object frees itself while its window is destroyed. The log is a local
    // of the test, so it can still be read afterwards.
    auto* window = new CountingWindow;
    window->log = &log;
    window->deleteOnFinal = true;
    // The handle is kept apart because the window is destroyed through it, and the pointer dangles
    // once that call returns.
    const HWND hwnd = window->Create(nullptr, RECT{0, 0, 10, 10}, nullptr, WS_POPUP);
    ASSERT_NE(hwnd, nullptr);
    ::DestroyWindow(hwnd);
    // Exactly one entry: OnFinalMessage ran, and ran once.
    EXPECT_EQ(log, std::vector<std::string>{"final"});
}

TEST(WindowImpl, ExceptionsStopAtTheWindowProcedure)
{
    CountingWindow window;
    window.Create(nullptr, RECT{0, 0, 10, 10}, nullptr, WS_POPUP);
    int reports = 0;
    ATL::SetWindowProcErrorHandler([&](const char*) { ++reports; });
    EXPECT_EQ(window.SendMessage(WM_THROWS), 0);
    // The handler refers to the local counter, so it must be taken out before the test returns.
    ATL::SetWindowProcErrorHandler(nullptr);
    EXPECT_EQ(reports, 1);
    // The window still works after the exception: 1 comes back doubled as 2.
    EXPECT_EQ(window.SendMessage(WM_PING, 1), 2);
}

TEST(WindowImpl, SubclassedControlGetsReflectedNotificationsAndIsGivenBack)
{
    CountingWindow parent;
    parent.Create(nullptr, RECT{0, 0, 200, 100}, nullptr, WS_POPUP);
    // For a child window the menu argument carries the control id; 7 is the id the WM_COMMAND
    // below names.
    HWND label = ::CreateWindowExW(0, L"STATIC", L"x", WS_CHILD | SS_NOTIFY, 0, 0, 50, 20, parent.m_hWnd,
                                   reinterpret_cast<HMENU>(7), nullptr, nullptr);
    // Read before subclassing, so that the end of the test can compare against the control's true
    // procedure.
    const LONG_PTR originalProc = ::GetWindowLongPtrW(label, GWLP_WNDPROC);
    {
        ReflectedStatic control;
        ASSERT_TRUE(control.SubclassWindow(label));
        EXPECT_FALSE(ReflectedStatic().SubclassWindow(label));  // one object per window
        // The parent reflects the child's command back to it.
        EXPECT_EQ(parent.SendMessage(WM_COMMAND, MAKEWPARAM(7, STN_CLICKED), reinterpret_cast<LPARAM>(label)), 77);
        EXPECT_EQ(control.reflectedCommands, 1);
        // An unhandled reflected message gets the default of the original one.
        EXPECT_EQ(::SendMessageW(label, ATL::OCM__BASE + WM_NOTIFY, 0, 0), 0);
    }
    // The object is gone: the static has its own procedure back and lives on.
    EXPECT_TRUE(::IsWindow(label));
    EXPECT_EQ(::GetWindowLongPtrW(label, GWLP_WNDPROC), originalProc);
    // The static does not know this message and answers 0; a 5 would mean the subclass handler was
    // still being reached.
    EXPECT_EQ(::SendMessageW(label, WM_PING, 0, 0), 0);
}

TEST(WindowImpl, SubclassedControlLetsGoWhenDestroyed)
{
    HWND button = ::CreateWindowExW(0, L"BUTTON", L"b", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    ReflectedStatic control;
    // The window is then destroyed through the API, not through the object, so the object can
    // learn of it only from the messages it receives.
    ASSERT_TRUE(control.SubclassWindow(button));
    ::DestroyWindow(button);
    EXPECT_EQ(control.m_hWnd, nullptr);
}

}  // namespace
