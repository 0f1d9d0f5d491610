/*
 * Drives the thread wrapper with small worker functions that report through a structure the test
 * owns. The worker stores its thread id and then fulfils a promise, and the test either joins the
 * thread or waits on the future after detaching it. A worker that throws runs in a child process
 * with a watchdog, so a crash or a hang shows up as an exit code.
 */
#include "foundation/Thread.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

using pando::Threading::CurrentThreadId;
using pando::Threading::Thread;

namespace {

struct WorkerRun {
    std::atomic<uint32_t> threadId{0};
    std::promise<void> done;
};

// The id is stored before the promise is fulfilled, so whoever wakes on the future can already
// read it.
void RecordAndFinish(void* argument)
{
    auto* run = static_cast<WorkerRun*>(argument);
    run->threadId = CurrentThreadId();
    run->done.set_value();
}

void ThrowAfterSignal(void* argument)
{
    static_cast<WorkerRun*>(argument)->done.set_value();
    throw std::runtime_error("worker failure");
}

} // namespace

TEST(Thread, RunsTheFunctionWithItsArgumentOnANewThread)
{
    WorkerRun run;
    Thread thread;
    thread.Start(RecordAndFinish, &run);
    thread.Join();

    EXPECT_NE(run.threadId.load(), 0u);
    EXPECT_NE(run.threadId.load(), CurrentThreadId());
    EXPECT_EQ(thread.Id(), run.threadId.load());
    EXPECT_FALSE(thread.IsHeld());
}

TEST(Thread, StartedThreadOutlivesItsObject)
{
    WorkerRun run;
    // The future is taken before the thread starts, and the wait on it stands in for the join that
    // a detached thread cannot have.
    std::future<void> finished = run.done.get_future();
    {
        Thread thread;
        thread.Start(RecordAndFinish, &run);
        thread.Detach();
    }
    ASSERT_EQ(finished.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_NE(run.threadId.load(), 0u);
}

// Ends the process with the code after `seconds`, unless it ended before.
void EndProcessLater(int seconds, int code)
{
    struct Watch {
        int seconds;
        int code;
    };
    Thread watchdog;
    watchdog.Start(
        [](void* argument) {
            // Copied first so the heap block can be freed before the sleep; _Exit runs no
            // destructors afterwards.
            const Watch watch = *static_cast<Watch*>(argument);
            delete static_cast<Watch*>(argument);
            std::this_thread::sleep_for(std::chrono::seconds(watch.seconds));
            std::_Exit(watch.code);
        },
        new Watch{seconds, code});
    watchdog.Detach();
}

// An exception that escaped would end the whole process, so the thread runs
// in a process of its own: it must end normally, and soon.
TEST(ThreadDeathTest, ExceptionEndsOnlyItsThread)
{
    // In this style the child runs the test binary afresh instead of continuing from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            EndProcessLater(10, 2);
            WorkerRun run;
            Thread thread;
            thread.Start(ThrowAfterSignal, &run);
            thread.Join();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << "exit code 2: the thread did not end within 10 s; any other: the exception ended the process";
}

TEST(Thread, JoinAndDetachWithoutAThreadDoNothing)
{
    Thread thread;
    thread.Join();
    thread.Detach();
    thread.Terminate();
    EXPECT_FALSE(thread.IsHeld());
    EXPECT_STREQ(Thread::Exception().what(), "Unknown exception");
}
