#pragma once
// A web-service reply as it arrives, refused once it would grow past its
// cap: no reply the client reads comes near the market data's body cap, and
// a longer one would only cost memory and time before it failed anyway.
// The text never takes more memory than the cap, also while it grows.

#include <cstddef>
#include <string>
#include <string_view>

namespace Networking {

class CappedReply {
public:
    // The market data's body cap, 16 MiB.
    static constexpr size_t kWebServiceCap = 16u * 1024 * 1024;
    // The values a reply may hold, counted over the whole reply: array
    // elements and object members, nested ones included (a friend's own
    // friends). The longest real lists are the "page 0" requests and the
    // holdings, some hundreds of records of some twenty members, a few
    // thousand values; a reply past it is read as unreadable on the worker,
    // before a tree is built.
    static constexpr size_t kValueCap = 100000;

    explicit CappedReply(std::string& text, size_t cap = kWebServiceCap);

    // Appends the bytes and returns true; once they would take the text past
    // the cap, takes none of them (nor anything after) and returns false.
    bool Append(std::string_view bytes);
    bool Refused() const { return refused_; }

private:
    std::string& text_;
    size_t cap_;
    bool refused_ = false;
};

} // namespace Networking
