#pragma once
// Reading a file of outside bytes whose size has a limit: never more than
// the limit and one byte is read, however large the file has grown since
// its size was last looked at.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace pando::Utility {

enum class BoundedRead { Read, Unreadable, TooLarge };

// The whole file in `bytes` when it holds at most `limit` bytes; otherwise
// TooLarge (or Unreadable when it cannot be opened) and `bytes` empty. The
// path is wide text, so any folder name works.
BoundedRead ReadFileUpTo(const std::wstring& path, std::size_t limit, std::vector<std::uint8_t>& bytes);

// The same over an open stream: asks it for at most `limit` + 1 bytes.
BoundedRead ReadStreamUpTo(std::istream& stream, std::size_t limit, std::vector<std::uint8_t>& bytes);

}  // namespace pando::Utility
