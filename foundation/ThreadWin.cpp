/*
 * Runs threads on the Windows C runtime. Start hands a heap block to ThreadEntry, which frees it
 * after the caller's function returns or throws. Join, Terminate and Detach close the handle and
 * null it, so a second call does nothing.
 */
#include "Thread.h"

#include <process.h>
#include <windows.h>

#include "ThreadStart.h"

namespace pando::Threading {

namespace {

unsigned __stdcall ThreadEntry(void* argument)
{
    auto* block = static_cast<Platform::StartBlock*>(argument);
    // An exception must not cross into the system's thread start.
    try {
        block->function(block->argument);
    } catch (...) {
    }
    delete block;
    return 0;
}

} // namespace

void Thread::Start(Function function, void* argument)
{
    auto* block = new Platform::StartBlock{function, argument};
    unsigned id = 0;
    // Unlike _beginthread, this leaves the handle open until CloseHandle, so Join can still wait
    // on a thread that has already ended. On 0 no thread took the block, and it is deleted here.
    const uintptr_t handle = _beginthreadex(nullptr, 0, ThreadEntry, block, 0, &id);
    if (handle == 0) {
        delete block;
        throw Exception();
    }
    handle_ = reinterpret_cast<void*>(handle);
    id_ = id;
}

void Thread::Join()
{
    if (handle_ == nullptr)
        return;
    WaitForSingleObject(handle_, INFINITE);
    CloseHandle(handle_);
    handle_ = nullptr;
}

void Thread::Terminate()
{
    if (handle_ == nullptr)
        return;
    TerminateThread(handle_, 0);
    CloseHandle(handle_);
    handle_ = nullptr;
}

void Thread::Detach()
{
    if (handle_ == nullptr)
        return;
    CloseHandle(handle_);
    handle_ = nullptr;
}

uint32_t CurrentThreadId()
{
    return GetCurrentThreadId();
}

} // namespace pando::Threading
