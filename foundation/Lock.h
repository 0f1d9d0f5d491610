#pragma once
// Locks of the foundation library.
//
// PersistentLock needs no destruction and is constant-initialised: an object
// with static storage that holds one can still be locked after its destructor
// ran (the log file relies on this for worker threads that write while the
// process exits). Not recursive.
//
// MultiThreadMode is a recursive lock created and deleted with its object.

#if !defined(_WIN32)
#include <pthread.h>
#endif

namespace pando::Threading {

class PersistentLock {
public:
    void Lock();
    void Unlock();

private:
#if defined(_WIN32)
    void* lock_ = nullptr; // an SRWLOCK, which is one pointer initialised to 0
#else
    pthread_mutex_t lock_ = PTHREAD_MUTEX_INITIALIZER;
#endif
};

// A critical section owned by one object (created and deleted with it).
class MultiThreadMode {
public:
    MultiThreadMode();
    ~MultiThreadMode();
    MultiThreadMode(const MultiThreadMode&) = delete;
    MultiThreadMode& operator=(const MultiThreadMode&) = delete;
    void Lock();
    void Unlock();

private:
    void* section_;
};

// Per-object lock of the class that derives from it.
template <class Owner>
class ObjectLevelLockable : public MultiThreadMode {
public:
    // Holds the object's lock for its own lifetime.
    class Guard {
    public:
        explicit Guard(ObjectLevelLockable& owner) : owner_(owner) { owner_.Lock(); }
        ~Guard() { owner_.Unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        ObjectLevelLockable& owner_;
    };
};

template <class LockType>
class ScopedLock {
public:
    explicit ScopedLock(LockType& lock) : lock_(lock) { lock_.Lock(); }
    ~ScopedLock() { lock_.Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    LockType& lock_;
};

} // namespace pando::Threading
