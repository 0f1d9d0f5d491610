#pragma once
// A platform thread. The destructor neither waits for nor closes the thread:
// a started thread may outlive its object (the web-service workers run so).

#include <cstdint>
#include <exception>

namespace pando::Threading {

class Thread {
public:
    using Function = void (*)(void* argument);

    class Exception : public std::exception {
    public:
        const char* what() const noexcept override { return "Unknown exception"; }
    };

    Thread() = default;
    ~Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Runs function(argument) on a new thread; throws Exception when no
    // thread can be started. An exception that escapes the function ends
    // that thread only, never the process.
    void Start(Function function, void* argument);
    // Waits without limit for the thread, then releases its handle. Nothing
    // when no thread is held.
    void Join();
    // Ends the thread with exit code 0, then releases its handle (on the host
    // the thread ends at its next cancellation point).
    void Terminate();
    // Releases the handle without waiting (the thread runs on).
    void Detach();

    uint32_t Id() const { return id_; }
    bool IsHeld() const { return handle_ != nullptr; }

private:
    uint32_t id_ = 0;
    void* handle_ = nullptr;
};

uint32_t CurrentThreadId();

} // namespace pando::Threading
