/*
 * Implements the append-only file on a POSIX descriptor. O_APPEND makes the system place each
 * write at the current end, so no seek is needed.
 */
#include "AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pando::Utility {

bool AppendFile::Open(const std::string& fileName)
{
    // Releases an earlier descriptor first; if opening then fails, the object is left closed.
    Close();
    const int file = ::open(fileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    handle_ = file;
    return true;
}

uint64_t AppendFile::Size() const
{
    struct stat status {};
    if (!IsOpen() || ::fstat(static_cast<int>(handle_), &status) != 0)
        return 0;
    return static_cast<uint64_t>(status.st_size);
}

bool AppendFile::Append(const std::string& bytes)
{
    if (!IsOpen())
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(static_cast<int>(handle_), bytes.data() + done, bytes.size() - done);
        // An interrupted call wrote nothing, so the same bytes are tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // A short write moves done forward and the loop writes the rest; empty input skips the
        // loop and succeeds.
        done += static_cast<size_t>(written);
    }
    return true;
}

void AppendFile::Close()
{
    if (!IsOpen())
        return;
    ::close(static_cast<int>(handle_));
    handle_ = kClosed;
}

} // namespace pando::Utility
