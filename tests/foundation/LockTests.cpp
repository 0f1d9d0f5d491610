#include "foundation/Lock.h"

#include <gtest/gtest.h>

#include "foundation/Thread.h"

using namespace pando::Threading;

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 20000;

class SharedCounter : public ObjectLevelLockable<SharedCounter> {
public:
    long value = 0;
};

void CountWithObjectLock(void* argument)
{
    auto* counter = static_cast<SharedCounter*>(argument);
    for (int i = 0; i < kRounds; ++i) {
        SharedCounter::Guard guard(*counter);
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
    EXPECT_EQ(CountOnThreads(CountWithObjectLock, counter), long{kThreads} * kRounds);
}

TEST(Lock, PersistentLockKeepsIncrementsWhole)
{
    PersistentCounter counter;
    EXPECT_EQ(CountOnThreads(CountWithPersistentLock, counter), long{kThreads} * kRounds);
}

TEST(Lock, ObjectLockMayBeTakenAgainByItsHolder)
{
    SharedCounter counter;
    SharedCounter::Guard outer(counter);
    SharedCounter::Guard inner(counter);
    SUCCEED();
}
