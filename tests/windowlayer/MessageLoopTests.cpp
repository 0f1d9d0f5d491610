// The thread's message loop: filter order, thread messages, idle handlers,
// and the application module's loop registry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "windowlayer/CAppModule.h"
#include "windowlayer/CMessageLoop.h"

namespace {

// Runs real message loops on the test's own thread and compares the order of calls. The tests
// queue their messages before calling Run, so the loop finds them waiting and ends at WM_QUIT.
// Filters and idle handlers append to one log owned by the test, which makes their relative order
// visible. The last test covers the registry that maps each thread to its loop.
constexpr UINT WM_RESULTS_QUEUED = 0x2400;

class RecordingFilter : public WTL::CMessageFilter {
public:
    RecordingFilter(std::string name, std::vector<std::string>& log, UINT consumes = 0)
        : name_(std::move(name)), log_(log), consumes_(consumes)
    {
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // Records only the thread message under test, which has no window, so stray window
        // messages cannot disturb the log.
        if (msg->message == WM_RESULTS_QUEUED && msg->hwnd == nullptr) {
            log_.push_back(name_);
        }
        // Runs for whichever message reaches the filter, not only the recorded one.
        if (onMessage) onMessage();
        // A consumes_ of 0 means the filter never claims a message.
        return consumes_ != 0 && msg->message == consumes_;
    }
    std::function<void()> onMessage;

private:
    std::string name_;
    std::vector<std::string>& log_;
    UINT consumes_;
};

class QuittingIdleHandler : public WTL::CIdleHandler {
public:
    explicit QuittingIdleHandler(std::vector<std::string>& log) : log_(log) {}
    BOOL OnIdle() override
    {
        // Logged before WM_QUIT is posted. Nothing else ends the loop in the idle test, so Run
        // returns only if idle handling really happens.
        log_.push_back("idle");
        ::PostThreadMessageW(::GetCurrentThreadId(), WM_QUIT, 0, 0);
        return FALSE;
    }

private:
    std::vector<std::string>& log_;
};

void PostToThisThread(UINT message, WPARAM wParam = 0)
{
    ::PostThreadMessageW(::GetCurrentThreadId(), message, wParam, 0);
}

TEST(MessageLoop, FiltersSeeThreadMessagesLastRegisteredFirst)
{
    std::vector<std::string> log;
    RecordingFilter first("first", log), second("second", log), third("third", log);
    WTL::CMessageLoop loop;
    loop.AddMessageFilter(&first);
    loop.AddMessageFilter(&second);
    loop.AddMessageFilter(&third);
    PostToThisThread(WM_RESULTS_QUEUED);
    PostToThisThread(WM_QUIT, 3);
    // Run returns the wParam of WM_QUIT.
    EXPECT_EQ(loop.Run(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"third", "second", "first"}));
}

TEST(MessageLoop, AFilterThatConsumesStopsTheOthers)
{
    std::vector<std::string> log;
    RecordingFilter older("older", log), consuming("consuming", log, WM_RESULTS_QUEUED);
    WTL::CMessageLoop loop;
    loop.AddMessageFilter(&older);
    loop.AddMessageFilter(&consuming);
    PostToThisThread(WM_RESULTS_QUEUED);
    PostToThisThread(WM_QUIT, 0);
    loop.Run();
    EXPECT_EQ(log, std::vector<std::string>{"consuming"});
}

TEST(MessageLoop, AFilterRemovedMeanwhileIsNotCalledAgain)
{
    std::vector<std::string> log;
    WTL::CMessageLoop loop;
    RecordingFilter older("older", log), remover("remover", log);
    // The newest filter is asked first, so "older" is removed while the same message is still on
    // its way to it. A loop working from a stale list would call it anyway and log a second name.
    remover.onMessage = [&] { loop.RemoveMessageFilter(&older); };
    loop.AddMessageFilter(&older);
    loop.AddMessageFilter(&remover);
    PostToThisThread(WM_RESULTS_QUEUED);
    PostToThisThread(WM_QUIT, 0);
    loop.Run();
    EXPECT_EQ(log, std::vector<std::string>{"remover"});
}

TEST(MessageLoop, IdleHandlersRunOnceTheQueueHasBecomeEmpty)
{
    std::vector<std::string> log;
    WTL::CMessageLoop loop;
    RecordingFilter filter("message", log);
    QuittingIdleHandler idle(log);
    loop.AddMessageFilter(&filter);
    loop.AddIdleHandler(&idle);
    PostToThisThread(WM_RESULTS_QUEUED);
    loop.Run();
    EXPECT_EQ(log, (std::vector<std::string>{"message", "idle"}));
}

TEST(AppModule, KeepsOneLoopPerThread)
{
    WTL::CAppModule module;
    module.Init(nullptr);
    WTL::CMessageLoop mine;
    EXPECT_TRUE(module.AddMessageLoop(&mine));
    // A thread that already has a loop is refused another registration.
    EXPECT_FALSE(module.AddMessageLoop(&mine));
    EXPECT_EQ(module.GetMessageLoop(), &mine);
    // Starts non-null, so the null expected later can only come from the lookup on the other
    // thread.
    WTL::CMessageLoop* seenByOther = &mine;
    std::thread other([&] { seenByOther = module.GetMessageLoop(); });
    other.join();
    EXPECT_EQ(seenByOther, nullptr);
    EXPECT_TRUE(module.RemoveMessageLoop());
    EXPECT_EQ(module.GetMessageLoop(), nullptr);
    module.Term();
}

}  // namespace
