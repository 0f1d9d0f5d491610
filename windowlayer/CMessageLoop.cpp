/*
 * Runs a thread's message loop, offering each message to the filters before dispatch and calling
 * the idle handlers when the queue is empty. Filters and handlers may add or remove entries while
 * a list is being walked: iterating_ counts the walks in progress, removal only blanks an entry,
 * and Compact erases the blanks once the count is zero.
 */
#include "windowlayer/CMessageLoop.h"

#include <algorithm>

namespace WTL {
namespace {

template <class T>
BOOL AddUnique(std::vector<T*>& list, T* item)
{
    if (item == nullptr || std::find(list.begin(), list.end(), item) != list.end()) {
        return FALSE;
    }
    list.push_back(item);
    return TRUE;
}

// Entries are only blanked while the loop walks the lists; Compact drops them.
template <class T>
BOOL Blank(std::vector<T*>& list, T* item)
{
    const auto at = std::find(list.begin(), list.end(), item);
    // A blanked entry is null too, so a search for null could succeed; the test keeps that from
    // counting as a removal.
    if (item == nullptr || at == list.end()) {
        return FALSE;
    }
    *at = nullptr;
    return TRUE;
}

}  // namespace

BOOL CMessageLoop::AddMessageFilter(CMessageFilter* filter)
{
    return AddUnique(filters_, filter);
}

BOOL CMessageLoop::RemoveMessageFilter(CMessageFilter* filter)
{
    const BOOL removed = Blank(filters_, filter);
    Compact();
    return removed;
}

BOOL CMessageLoop::AddIdleHandler(CIdleHandler* handler)
{
    return AddUnique(idleHandlers_, handler);
}

BOOL CMessageLoop::RemoveIdleHandler(CIdleHandler* handler)
{
    const BOOL removed = Blank(idleHandlers_, handler);
    Compact();
    return removed;
}

void CMessageLoop::Compact()
{
    if (iterating_ == 0) {
        filters_.erase(std::remove(filters_.begin(), filters_.end(), nullptr), filters_.end());
        idleHandlers_.erase(std::remove(idleHandlers_.begin(), idleHandlers_.end(), nullptr), idleHandlers_.end());
    }
}

BOOL CMessageLoop::PreTranslateMessage(MSG* msg)
{
    // A counter rather than a flag, as a filter may run a nested loop that walks the lists again.
    ++iterating_;
    BOOL consumed = FALSE;
    // By index from the end: filters added meanwhile are not offered this
    // message, removed ones are blanked and skipped.
    for (std::size_t i = filters_.size(); i-- > 0 && !consumed;) {
        if (CMessageFilter* filter = filters_[i]) {
            consumed = filter->PreTranslateMessage(msg);
        }
    }
    --iterating_;
    Compact();
    return consumed;
}

BOOL CMessageLoop::OnIdle(int)
{
    ++iterating_;
    BOOL more = FALSE;
    // The size is read anew each time, so a handler added during the round is still called in it.
    for (std::size_t i = 0; i < idleHandlers_.size(); ++i) {
        if (CIdleHandler* handler = idleHandlers_[i]) {
            // The call stands left of ||, so every handler runs even after one has asked for more.
            more = handler->OnIdle() || more;
        }
    }
    --iterating_;
    Compact();
    return more;
}

BOOL CMessageLoop::IsIdleMessage(const MSG* msg)
{
    switch (msg->message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_PAINT:
    case 0x0118:  // the system's caret blink timer
        return FALSE;
    default:
        return TRUE;
    }
}

int CMessageLoop::Run()
{
    MSG msg{};
    bool idleDue = true;
    int idleCount = 0;
    for (;;) {
        // Idle rounds repeat while the queue stays empty and some handler returns TRUE. After that
        // GetMessageW blocks, and only a message that IsIdleMessage accepts makes idle work due
        // again.
        while (idleDue && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) {
                idleDue = false;
            }
        }
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) {
            continue;  // an error of GetMessage: skip it
        }
        if (!got) {
            break;  // WM_QUIT
        }
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (IsIdleMessage(&msg)) {
            idleDue = true;
            idleCount = 0;
        }
    }
    // msg still holds WM_QUIT, whose wParam is the exit code.
    return static_cast<int>(msg.wParam);
}

}  // namespace WTL
