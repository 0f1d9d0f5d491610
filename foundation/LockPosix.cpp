/*
 * Implements both locks with pthread mutexes. PersistentLock uses the mutex inside the object,
 * ready without a constructor, while MultiThreadMode allocates its own and reaches it through an
 * untyped pointer.
 */
#include "Lock.h"

#include <pthread.h>

namespace pando::Threading {

void PersistentLock::Lock()
{
    pthread_mutex_lock(&lock_);
}

void PersistentLock::Unlock()
{
    pthread_mutex_unlock(&lock_);
}

// Recursive, like the critical section it stands for on Windows.
MultiThreadMode::MultiThreadMode() : section_(new pthread_mutex_t)
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(static_cast<pthread_mutex_t*>(section_), &attributes);
    // The mutex keeps its type after the attributes are gone.
    pthread_mutexattr_destroy(&attributes);
}

MultiThreadMode::~MultiThreadMode()
{
    auto* mutex = static_cast<pthread_mutex_t*>(section_);
    // The mutex must be unlocked by now; destroying a held one is undefined.
    pthread_mutex_destroy(mutex);
    delete mutex;
}

void MultiThreadMode::Lock()
{
    pthread_mutex_lock(static_cast<pthread_mutex_t*>(section_));
}

void MultiThreadMode::Unlock()
{
    pthread_mutex_unlock(static_cast<pthread_mutex_t*>(section_));
}

} // namespace pando::Threading
