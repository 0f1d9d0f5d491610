/*
 * Builds each entry in memory and appends it to the log file as one string. Write, the constructor
 * and the destructor take the lock, and the methods ending in Locked rely on their caller holding
 * it.
 */
#include "Logger.h"

#include "foundation/Clock.h"
#include "foundation/TimeText.h"

using pando::Threading::PersistentLock;
using pando::Threading::ScopedLock;

Logger g_logger("client.log", "Client", true, true);

Logger::Logger(const std::string& fileName, const std::string& title, bool datePrefix, bool timePrefix)
{
    {
        // This block ends before the call of Write, which takes the lock itself.
        ScopedLock<PersistentLock> guard(lock_);
        file_.Open(fileName);
        // Both prefixes are on for the opening entry, whatever the caller asked for; the requested
        // settings apply from the next entry.
        datePrefix_ = true;
        timePrefix_ = true;
        // Size 0 means a new file, so the banner is written once and not at each start.
        if (file_.IsOpen() && file_.Size() == 0)
            WriteRawLocked(MakeBanner(title));
        WriteRawLocked("\n");
    }
    Write("Session opened.");
    datePrefix_ = datePrefix;
    timePrefix_ = timePrefix;
}

Logger::~Logger()
{
    ScopedLock<PersistentLock> guard(lock_);
    if (!file_.IsOpen())
        return;
    datePrefix_ = true;
    timePrefix_ = true;
    WriteEntryLocked("Session closed.");
    WriteRawLocked("\n");
    file_.Close();
}

void Logger::Write(const std::string& text)
{
    ScopedLock<PersistentLock> guard(lock_);
    WriteEntryLocked(text);
}

std::string Logger::MakeBanner(const std::string& title)
{
    const std::string rule(70, '=');
    return rule + "\n" + title + "\n" + rule + "\n";
}

void Logger::WriteRawLocked(const std::string& bytes)
{
    file_.Append(bytes);
}

namespace {

void AppendPrefix(std::string& line, const std::string& prefix)
{
    line += '[';
    line += prefix;
    line += "] ";
}

} // namespace

void Logger::WriteEntryLocked(const std::string& text)
{
    if (!file_.IsOpen())
        return;
    // One reading of the clock for both prefixes, so an entry written at
    // midnight cannot carry the old date with the new time.
    const int64_t now = pando::Utility::CurrentTime();
    std::string line;
    // Room for 13 bytes of date prefix, 11 of time prefix and the newline, to avoid regrowing the
    // string.
    line.reserve(26 + text.size());
    if (datePrefix_)
        AppendPrefix(line, pando::Utility::FormatLocalTime(now, "%Y.%m.%d"));
    if (timePrefix_)
        AppendPrefix(line, pando::Utility::FormatLocalTime(now, "%H:%M:%S"));
    line += text;
    line += '\n';
    WriteRawLocked(line);
}
