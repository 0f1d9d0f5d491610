#pragma once
// A commodity's code from outside (a market-data frame, a web-service reply)
// is sent back whole by the boxes that keep it, so unlike a name it cannot be
// cut for showing. A record whose code is longer than any real one is
// dropped where it is read instead: nothing after its reader ever holds a
// code past kCodeLimit. Each reader has one CodeBound and logs the first
// record it drops, not every one (a quote list comes every second).

#include <atomic>
#include <cstddef>
#include <string_view>

namespace Core {

// The longest code a record may carry, in wide units: far above any real
// code, and short enough that a box or a title shows one in a moment.
inline constexpr std::size_t kCodeLimit = 1000;

class CodeBound {
public:
    // `reader` names the reader in the log, e.g. "Quote list".
    explicit constexpr CodeBound(const char* reader) : reader_(reader) {}
    CodeBound(const CodeBound&) = delete;
    CodeBound& operator=(const CodeBound&) = delete;

    // Whether a record with this code is kept: the code holds at most
    // kCodeLimit units. The reader drops the record otherwise.
    bool Keeps(std::wstring_view code);
    // The same for a code still in its UTF-8 bytes: a text never has more
    // units than its bytes, so only a longer one is converted to count.
    bool Keeps(std::string_view utf8Code);

private:
    const char* reader_;
    std::atomic<bool> logged_{false};
};

} // namespace Core
