#pragma once
// A file that is only ever appended to, shared with other processes.
//
// Every Append is one write at the end of the file as the system sees it, so
// processes that append to the same file at the same time (two clients
// started from one folder, test programs run side by side) never overwrite
// each other's entries, as they could with a seek to the end followed by a
// write. Not thread-safe: the owner serialises its calls.

#include <cstdint>
#include <string>

namespace pando::Utility {

class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile() { Close(); }
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens fileName (narrow; the ANSI code page on Windows), creating it
    // when missing. False when it cannot be opened.
    bool Open(const std::string& fileName);
    bool IsOpen() const { return handle_ != kClosed; }

    // The file's size now, 0 when closed or unknown.
    uint64_t Size() const;

    // Appends the bytes in one write; false when not all were written.
    bool Append(const std::string& bytes);

    void Close();

private:
    static constexpr intptr_t kClosed = -1;
    intptr_t handle_ = kClosed;
};

} // namespace pando::Utility
