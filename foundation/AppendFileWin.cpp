#include "AppendFile.h"

#include <windows.h>

namespace pando::Utility {

namespace {

HANDLE AsHandle(intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// Appenders take turns through an exclusive lock on one byte far beyond any
// real end of file, so the lock never stands in the way of the data; the
// system's own end-of-file writes are not atomic under every Windows layer.
OVERLAPPED TurnRegion()
{
    OVERLAPPED region{};
    region.OffsetHigh = 0x7FFFFFFF;
    return region;
}

class AppendTurn {
public:
    explicit AppendTurn(HANDLE file) : file_(file), region_(TurnRegion())
    {
        taken_ = LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &region_) != FALSE;
    }
    ~AppendTurn()
    {
        if (taken_)
            UnlockFileEx(file_, 0, 1, 0, &region_);
    }
    AppendTurn(const AppendTurn&) = delete;
    AppendTurn& operator=(const AppendTurn&) = delete;

private:
    HANDLE file_;
    OVERLAPPED region_;
    bool taken_ = false;
};

} // namespace

bool AppendFile::Open(const std::string& fileName)
{
    Close();
    const HANDLE file = CreateFileA(fileName.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    handle_ = reinterpret_cast<intptr_t>(file);
    return true;
}

uint64_t AppendFile::Size() const
{
    LARGE_INTEGER size{};
    if (!IsOpen() || !GetFileSizeEx(AsHandle(handle_), &size))
        return 0;
    return static_cast<uint64_t>(size.QuadPart);
}

bool AppendFile::Append(const std::string& bytes)
{
    if (!IsOpen())
        return false;
    if (bytes.empty())
        return true;
    if (bytes.size() > MAXDWORD)
        return false;
    const HANDLE file = AsHandle(handle_);
    AppendTurn turn(file);
    LARGE_INTEGER end{};
    if (!SetFilePointerEx(file, LARGE_INTEGER{}, &end, FILE_END))
        return false;
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(bytes.size());
    return WriteFile(file, bytes.data(), size, &written, nullptr) && written == size;
}

void AppendFile::Close()
{
    if (!IsOpen())
        return;
    CloseHandle(AsHandle(handle_));
    handle_ = kClosed;
}

} // namespace pando::Utility
