#pragma once
// The bar requests (commands 11 to 14 asked for) sent on the quote connection
// and not answered yet, with the code each was sent for, oldest first.
//
// The server answers the requests of one connection in the order they were
// asked, each with one command-11 frame, whichever code is open when the
// frame arrives. So a frame of code X answers X's oldest request owed, and
// the requests owed before that one were answered by frames already passed
// (or never will be): they are dropped with it. A frame of a code nothing is
// owed for was not asked on this connection and takes nothing.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "CommodityDataKind.h"

namespace Core {

class BarRequestQueue {
public:
    // More requests than this are never owed at once in normal use; beyond
    // it the oldest one is taken as never answered, so that a server that
    // answers nothing does not make the queue grow without end.
    static constexpr std::size_t kLimit = 64;

    // A bar request of the kind was sent for the code.
    void Note(const std::wstring& code, CommodityDataKind kind);
    // A command-11 frame of the code arrived: the kind of the request it
    // answers, none when no request of the code is owed.
    std::optional<CommodityDataKind> Take(const std::wstring& code);
    // The connection opened again: the old one's answers never come.
    void Forget() { owed_.clear(); }
    std::size_t Owed() const { return owed_.size(); }

private:
    struct Request {
        std::wstring code;
        CommodityDataKind kind;
    };
    std::deque<Request> owed_;
};

} // namespace Core
