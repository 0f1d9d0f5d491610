/*
 * Keeps the module handle and a table from thread id to message loop. Adding and removing act on
 * the calling thread's entry, while a lookup may name another thread; the lock covers the table
 * only.
 */
#include "windowlayer/CAppModule.h"

#include "windowlayer/Module.h"

namespace WTL {

HRESULT CAppModule::Init(HINSTANCE instance)
{
    instance_ = instance != nullptr ? instance : ::GetModuleHandleW(nullptr);
    ATL::SetModuleInstance(instance_);
    return S_OK;
}

HRESULT CAppModule::Init(void*, HINSTANCE instance, const GUID*)
{
    return Init(instance);
}

void CAppModule::Term()
{
    std::lock_guard<std::mutex> guard(lock_);
    // Only the pointers are dropped; the loops themselves are not deleted.
    loops_.clear();
}

HINSTANCE CAppModule::GetModuleInstance() const
{
    // Before Init has run, the handle comes from the ATL module.
    return instance_ != nullptr ? instance_ : ATL::GetModuleInstance();
}

HINSTANCE CAppModule::GetResourceInstance() const
{
    return GetModuleInstance();
}

BOOL CAppModule::AddMessageLoop(CMessageLoop* loop)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (loop == nullptr) {
        return FALSE;
    }
    // emplace does not replace: a second loop for the same thread gets FALSE and the first stays
    // registered.
    return loops_.emplace(::GetCurrentThreadId(), loop).second ? TRUE : FALSE;
}

BOOL CAppModule::RemoveMessageLoop()
{
    std::lock_guard<std::mutex> guard(lock_);
    return loops_.erase(::GetCurrentThreadId()) != 0 ? TRUE : FALSE;
}

CMessageLoop* CAppModule::GetMessageLoop(DWORD threadId) const
{
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = loops_.find(threadId);
    return found == loops_.end() ? nullptr : found->second;
}

}  // namespace WTL
