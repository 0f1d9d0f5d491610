#include "foundation/Thread.h"

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>

#include <gtest/gtest.h>

using pando::Threading::CurrentThreadId;
using pando::Threading::Thread;

namespace {

struct WorkerRun {
    std::atomic<uint32_t> threadId{0};
    std::promise<void> done;
};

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
    std::future<void> finished = run.done.get_future();
    {
        Thread thread;
        thread.Start(RecordAndFinish, &run);
        thread.Detach();
    }
    ASSERT_EQ(finished.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_NE(run.threadId.load(), 0u);
}

TEST(Thread, ExceptionEndsOnlyItsThread)
{
    WorkerRun run;
    Thread thread;
    thread.Start(ThrowAfterSignal, &run);
    thread.Join();
    SUCCEED();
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
