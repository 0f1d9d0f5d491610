/*
 * Implements both locks with Windows primitives: a slim lock stored directly in PersistentLock's
 * pointer member, and an allocated critical section, which is recursive, for MultiThreadMode.
 */
#include "Lock.h"

#include <windows.h>

namespace pando::Threading {

// Lock and Unlock reinterpret the pointer member as an SRWLOCK, so the sizes must agree.
static_assert(sizeof(SRWLOCK) == sizeof(void*), "an SRWLOCK is one pointer");

void PersistentLock::Lock()
{
    AcquireSRWLockExclusive(reinterpret_cast<PSRWLOCK>(&lock_));
}

void PersistentLock::Unlock()
{
    ReleaseSRWLockExclusive(reinterpret_cast<PSRWLOCK>(&lock_));
}

MultiThreadMode::MultiThreadMode() : section_(new CRITICAL_SECTION)
{
    InitializeCriticalSection(static_cast<CRITICAL_SECTION*>(section_));
}

MultiThreadMode::~MultiThreadMode()
{
    auto* section = static_cast<CRITICAL_SECTION*>(section_);
    // Releases the section's system resources before its memory goes.
    DeleteCriticalSection(section);
    delete section;
}

void MultiThreadMode::Lock()
{
    EnterCriticalSection(static_cast<CRITICAL_SECTION*>(section_));
}

void MultiThreadMode::Unlock()
{
    LeaveCriticalSection(static_cast<CRITICAL_SECTION*>(section_));
}

} // namespace pando::Threading
