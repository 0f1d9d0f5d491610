/*
 * Fills a byte vector from a stream piece by piece and stops as soon as it holds more than the
 * limit. The file version only opens the path and leaves the reading to the stream version.
 */
#include "foundation/BoundedFileRead.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace pando::Utility {

BoundedRead ReadFileUpTo(const std::wstring& path, std::size_t limit, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    if (!file.is_open())
        return BoundedRead::Unreadable;
    return ReadStreamUpTo(file, limit, bytes);
}

BoundedRead ReadStreamUpTo(std::istream& stream, std::size_t limit, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    constexpr std::size_t kPiece = 64 * 1024;
    while (stream && bytes.size() <= limit) {
        const std::size_t held = bytes.size();
        // The one byte past the limit tells a full file from a longer one: with limit 10, holding
        // 10 bytes gives Read and 11 gives TooLarge.
        const std::size_t wanted = std::min(kPiece, limit + 1 - held);
        bytes.resize(held + wanted);
        stream.read(reinterpret_cast<char*>(bytes.data() + held), static_cast<std::streamsize>(wanted));
        // A short read also sets the stream's fail state, which ends the loop.
        bytes.resize(held + static_cast<std::size_t>(stream.gcount()));
    }
    if (bytes.size() > limit) {
        bytes.clear();
        return BoundedRead::TooLarge;
    }
    return BoundedRead::Read;
}

}  // namespace pando::Utility
