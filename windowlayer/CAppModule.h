// WTL::CAppModule: the application module: the instance handle resources
// come from, and the message loop of each user-interface thread, looked up
// by thread id (under a lock, as any thread may ask).
#pragma once

#include <windows.h>

#include <map>
#include <mutex>

#include "windowlayer/CMessageLoop.h"

namespace WTL {

class CAppModule {
public:
    HRESULT Init(HINSTANCE instance);
    HRESULT Init(void* unusedObjectMap, HINSTANCE instance, const GUID* unusedLibId = nullptr);
    void Term();

    HINSTANCE GetModuleInstance() const;
    HINSTANCE GetResourceInstance() const;

    BOOL AddMessageLoop(CMessageLoop* loop);  // for the calling thread
    BOOL RemoveMessageLoop();                 // of the calling thread
    CMessageLoop* GetMessageLoop(DWORD threadId = ::GetCurrentThreadId()) const;

private:
    mutable std::mutex lock_;
    std::map<DWORD, CMessageLoop*> loops_;
    HINSTANCE instance_ = nullptr;
};

}  // namespace WTL
