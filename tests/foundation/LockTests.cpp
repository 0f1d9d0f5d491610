/*
 * Checks that the locks exclude other threads and that an object lock can be taken again by the
 * thread that holds it. The exclusion tests have several threads increment one unprotected number
 * under the lock and compare the total. The test of repeated locking runs its body on a separate
 * thread with a time limit, so that a deadlock shows up as a failure.
 */
#include "foundation/Lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <utility>

#include "foundation/Thread.h"

using namespace pando::Threading;

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 20000;

// The base takes the class itself as its parameter and supplies the Guard type that locks one
// object.
class SharedCounter : public ObjectLevelLockable<SharedCounter> {
public:
    long value = 0;
};

void CountWithObjectLock(void* argument)
{
    auto* counter = static_cast<SharedCounter*>(argument);
    for (int i = 0; i < kRounds; ++i) {
        // Taken anew in each round, so the threads compete for the lock 20000 times each and do
        // not simply run one after the other.
        SharedCounter::Guard guard(*counter);
        // A read followed by a write. Without the lock two threads could both read 5 and both
        // write 6, and one increment would be lost.
        counter->value = counter->value + 1;
    }
}

struct PersistentCounter {
    PersistentLock lock;
    long value = 0;
};

void CountWithPersistentLock(void* argument)
{
    auto* counter = static_cast<PersistentCounter*>(argument);
    for (int i = 0; i < kRounds; ++i) {
        ScopedLock<PersistentLock> guard(counter->lock);
        counter->value = counter->value + 1;
    }
}

// A lock that blocks must fail its test quickly and by name, not hang it.
constexpr auto kBound = std::chrono::seconds(10);

struct BoundedRun {
    std::function<void()> body;
    std::promise<void> done;
};

void RunBody(void* argument)
{
    auto* run = static_cast<BoundedRun*>(argument);
    run->body();
    run->done.set_value();
}

// Runs the body on a thread of its own and waits at most kBound for it. A
// body still blocked then is left running with what it uses, never freed.
bool FinishesInTime(std::function<void()> body)
{
    // On the heap because a blocked thread outlives this call and still uses the body and the
    // promise.
    auto* run = new BoundedRun{std::move(body), {}};
    std::future<void> finished = run->done.get_future();
    Thread thread;
    thread.Start(RunBody, run);
    if (finished.wait_for(kBound) != std::future_status::ready) {
        // Joining here would wait for the blocked thread and bring back the very hang the time
        // limit is there to prevent.
        thread.Detach();
        return false;
    }
    // The future is ready as soon as the promise is set, while the thread may still be inside
    // set_value. The join has to come before the delete.
    thread.Join();
    delete run;
    return true;
}

// The counter travels as a void pointer, so the function must cast it back to the same type. After
// the joins no other thread uses it, and the value can be read without the lock.
template <class Counter>
long CountOnThreads(Thread::Function function, Counter& counter)
{
    Thread threads[kThreads];
    for (Thread& thread : threads)
        thread.Start(function, &counter);
    for (Thread& thread : threads)
        thread.Join();
    return counter.value;
}

} // namespace

TEST(Lock, ObjectLockKeepsIncrementsWhole)
{
    SharedCounter counter;
    // 4 * 20000 = 80000; a smaller total means lost increments.
    EXPECT_EQ(CountOnThreads(CountWithObjectLock, counter), long{kThreads} * kRounds);
}

TEST(Lock, PersistentLockKeepsIncrementsWhole)
{
    PersistentCounter counter;
    EXPECT_EQ(CountOnThreads(CountWithPersistentLock, counter), long{kThreads} * kRounds);
}

TEST(Lock, ObjectLockMayBeTakenAgainByItsHolder)
{
    auto* counter = new SharedCounter; // a blocked thread may keep using it
    const bool tookItAgain = FinishesInTime([counter] {
        SharedCounter::Guard outer(*counter);
        {
            SharedCounter::Guard inner(*counter);
            counter->value = 1;
        }
        counter->value = 2;
    });
    // The assertion leaves the test before the delete below, because the blocked thread may still
    // hold the counter.
    ASSERT_TRUE(tookItAgain) << "the holder blocked on its own lock";
    EXPECT_EQ(counter->value, 2);
    // Has to run on another thread: the former holder could take the lock again even if one of its
    // two levels had never been released.
    EXPECT_TRUE(FinishesInTime([counter] { SharedCounter::Guard guard(*counter); }))
        << "the lock stayed held after its holder let go of both";
    delete counter;
}
