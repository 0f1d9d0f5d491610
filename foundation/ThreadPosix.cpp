/*
 * Runs threads on pthreads, keeping the pthread_t inside the void* handle field. Start passes a
 * Launch to ThreadEntry and waits until the new thread has reported its kernel id, so Id() is
 * valid once Start returns. Join, Terminate and Detach each give up the handle, and do nothing
 * when none is held.
 */
#include "Thread.h"

#include <condition_variable>
#include <cxxabi.h>
#include <cstring>
#include <memory>
#include <mutex>

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "ThreadStart.h"

namespace pando::Threading {

namespace {

static_assert(sizeof(pthread_t) <= sizeof(void*), "a thread handle must fit the handle field");

// Start waits until the new thread told its id; both sides hold the state.
struct IdHandOver {
    std::mutex mutex;
    std::condition_variable told;
    uint32_t id = 0;
};

struct Launch {
    Platform::StartBlock* block;
    std::shared_ptr<IdHandOver> handOver;
};

void* ThreadEntry(void* argument)
{
    std::unique_ptr<Launch> launch(static_cast<Launch*>(argument));
    {
        std::lock_guard<std::mutex> guard(launch->handOver->mutex);
        launch->handOver->id = CurrentThreadId();
        launch->handOver->told.notify_one();
    }
    // Owned here so that the block is freed on a normal return, after an exception and while a
    // cancelled thread unwinds.
    std::unique_ptr<Platform::StartBlock> block(launch->block);
    // Drops this thread's share of the hand-over state before the caller's function, which may run
    // for long. Start holds its own share, so the state lives until both are done.
    launch.reset();
    // An exception must not cross into the system's thread start; the
    // unwinding of a cancelled thread has to go on.
    try {
        block->function(block->argument);
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
    }
    return nullptr;
}

pthread_t HandleOf(void* handle)
{
    pthread_t thread{};
    std::memcpy(&thread, &handle, sizeof thread);
    return thread;
}

} // namespace

void Thread::Start(Function function, void* argument)
{
    auto handOver = std::make_shared<IdHandOver>();
    auto* block = new Platform::StartBlock{function, argument};
    auto* launch = new Launch{block, handOver};
    pthread_t thread{};
    if (pthread_create(&thread, nullptr, ThreadEntry, launch) != 0) {
        delete launch;
        delete block;
        throw Exception();
    }
    // Cleared first because pthread_t may be narrower than the field, and memcpy would then leave
    // old bytes in the rest.
    handle_ = nullptr;
    std::memcpy(&handle_, &thread, sizeof thread);

    std::unique_lock<std::mutex> lock(handOver->mutex);
    // The predicate covers a notification sent before the wait began as well as spurious wake-ups;
    // 0 can mark "not told yet" because no thread has that id.
    handOver->told.wait(lock, [&] { return handOver->id != 0; });
    id_ = handOver->id;
}

void Thread::Join()
{
    if (handle_ == nullptr)
        return;
    pthread_join(HandleOf(handle_), nullptr);
    handle_ = nullptr;
}

void Thread::Terminate()
{
    if (handle_ == nullptr)
        return;
    const pthread_t thread = HandleOf(handle_);
    pthread_cancel(thread);
    // Nobody joins a cancelled thread, so detaching lets the system release its resources when it
    // ends.
    pthread_detach(thread);
    handle_ = nullptr;
}

void Thread::Detach()
{
    if (handle_ == nullptr)
        return;
    pthread_detach(HandleOf(handle_));
    handle_ = nullptr;
}

uint32_t CurrentThreadId()
{
    return static_cast<uint32_t>(syscall(SYS_gettid));
}

} // namespace pando::Threading
