/*
 * Runs the log on real files and compares their bytes, with the clock pinned so that the prefixes
 * are known beforehand. A log writes its opening line when constructed and its closing line when
 * destroyed, so most tests keep it in an inner block and read the file after that block. The
 * threaded tests write texts that can be rebuilt from two numbers, then look for each of them in
 * the file.
 */
#include "core/Logger.h"

#include <algorithm>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileBytes.h"
#include "ScratchFolder.h"
#include "foundation/Clock.h"
#include "foundation/Thread.h"
#include "foundation/TimeText.h"

namespace {

// Noon UTC, in seconds since 1970. Local time has the same date from UTC-12 to just under UTC+12,
// so Prefix can spell the date out and format only the time of day.
constexpr int64_t kNoon5March2024 = 1709640000;

class LogFile : public ::testing::Test {
protected:
    // Both prefixes of an entry written at the pinned time.
    std::string Prefix() const
    {
        return "[2024.03.05] [" + pando::Utility::FormatLocalTime(kNoon5March2024, "%H:%M:%S") + "] ";
    }

    std::string Banner() const
    {
        const std::string rule(70, '=');
        return rule + "\n" + "Client\n" + rule + "\n";
    }

    std::string OneRun(const std::string& entry) const
    {
        // The empty lines at both ends belong to the session lines, so consecutive runs can be
        // joined without a separator.
        return "\n" + Prefix() + "Session opened.\n" + Prefix() + entry + "\n" + Prefix() + "Session closed.\n\n";
    }

    ScratchFolder folder;
    std::string path = folder.File("client.log");
    // Pinned before the test body starts, so session lines and entries all carry the same time.
    pando::Utility::ScopedClockPin pin{0, kNoon5March2024};
};

// Handed to a thread by address: the job and its log must outlive that thread.
struct ThreadJob {
    Logger* log;
    int thread;
};

constexpr int kThreads = 4;
constexpr int kEntriesPerThread = 200;

// Used both to write and to check. Thread and entry number make each text unique, and the 200
// equal letters (thread 2 gives "c") make a line mixed from two threads differ from any expected
// one.
std::string EntryText(int thread, int entry)
{
    return "[TID=" + std::to_string(thread) + "]Worker::Run: entry " + std::to_string(entry) + " " +
           std::string(200, static_cast<char>('a' + thread));
}

void WriteEntries(void* argument)
{
    const auto* job = static_cast<ThreadJob*>(argument);
    for (int entry = 0; entry < kEntriesPerThread; ++entry)
        job->log->Write(EntryText(job->thread, entry));
}

} // namespace

TEST_F(LogFile, FirstRunBeginsWithTheBanner)
{
    {
        Logger log(path, "Client", true, true);
        log.Write("Data Path = .\\");
    }
    EXPECT_EQ(ReadFileBytes(path), Banner() + OneRun("Data Path = .\\"));
}

TEST_F(LogFile, SecondRunAppendsWithoutBanner)
{
    {
        Logger log(path, "Client", true, true);
        log.Write("first");
    }
    {
        // This log finds the file already filled, so it adds its session lines but no second
        // banner.
        Logger log(path, "Client", true, true);
        log.Write("second");
    }
    EXPECT_EQ(ReadFileBytes(path), Banner() + OneRun("first") + OneRun("second"));
}

TEST_F(LogFile, LineFeedsStayOneByte)
{
    {
        Logger log(path, "Client", true, true);
        log.Write("text");
    }
    // A carriage return here would mean that the file was written with line-end translation.
    EXPECT_EQ(ReadFileBytes(path).find('\r'), std::string::npos);
}

TEST_F(LogFile, PrefixesFollowTheFlagsExceptForTheSessionLines)
{
    {
        Logger log(path, "Client", false, true);
        log.Write("time only");
    }
    // Cuts off "[2024.03.05] ", which is 13 characters, and leaves the time prefix.
    const std::string timeOnly = Prefix().substr(13);
    EXPECT_EQ(ReadFileBytes(path),
              Banner() + "\n" + Prefix() + "Session opened.\n" + timeOnly + "time only\n" + Prefix() + "Session closed.\n\n");
}

namespace {

// Counts the worker entries of the file; every one must be whole, once.
void ExpectEveryWorkerEntryOnce(const std::string& bytes, const std::string& prefix)
{
    std::istringstream lines(bytes);
    std::string line;
    std::map<std::string, int> seen;
    while (std::getline(lines, line)) {
        // Searching backwards from position 0 can match only at the start of the line, so banner
        // and session lines are passed over.
        if (line.rfind(prefix + "[TID=", 0) == 0)
            ++seen[line.substr(prefix.size())];
    }
    // 4 threads with 200 entries each give 800 different texts. A torn or merged line changes this
    // count or leaves an expected text at zero below.
    ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads * kEntriesPerThread));
    for (int thread = 0; thread < kThreads; ++thread) {
        for (int entry = 0; entry < kEntriesPerThread; ++entry)
            EXPECT_EQ(seen[EntryText(thread, entry)], 1) << thread << "/" << entry;
    }
}

// Runs the workers, each writing through logs[i % logs.size()].
void WriteFromThreads(const std::vector<Logger*>& logs)
{
    ThreadJob jobs[kThreads];
    pando::Threading::Thread threads[kThreads];
    for (int i = 0; i < kThreads; ++i) {
        // With two logs, threads 0 and 2 write through the first, 1 and 3 through the second.
        jobs[i] = ThreadJob{logs[static_cast<size_t>(i) % logs.size()], i};
        threads[i].Start(WriteEntries, &jobs[i]);
    }
    // The jobs live on this stack frame, so every thread must end before the function returns.
    for (pando::Threading::Thread& thread : threads)
        thread.Join();
}

} // namespace

TEST_F(LogFile, EntriesOfSeveralThreadsStayWholeOnTheirLines)
{
    {
        Logger log(path, "Client", true, true);
        WriteFromThreads({&log});
    }
    ExpectEveryWorkerEntryOnce(ReadFileBytes(path), Prefix());
}

// Two logs on one file, as two clients started from the same folder (or test
// programs run side by side) have: neither overwrites the other's entries.
TEST_F(LogFile, LogsOfSeveralProcessesOnOneFileKeepEveryEntry)
{
    {
        // Both logs are open at once, so their writes really compete for the end of the file.
        Logger first(path, "Client", true, true);
        Logger second(path, "Client", true, true);
        WriteFromThreads({&first, &second});
    }
    const std::string bytes = ReadFileBytes(path);
    ExpectEveryWorkerEntryOnce(bytes, Prefix());
    EXPECT_EQ(bytes.rfind(Banner(), 0), 0u);
    // The search starts at 1 to skip the banner just found at 0.
    EXPECT_EQ(bytes.find(Banner(), 1), std::string::npos) << "one banner, by the log that found the file empty";
}

// A worker that writes while the process exits finds the log closed.
TEST_F(LogFile, WritesAfterTheLogClosedAreDropped)
{
    // A static buffer lets the destructor be called by hand while the memory stays in place. A
    // plain local would be destroyed a second time at the end of the test.
    alignas(Logger) static unsigned char storage[sizeof(Logger)];
    Logger* log = new (storage) Logger(path, "Client", true, true);
    log->~Logger();
    const std::string closed = ReadFileBytes(path);

    log->Write("late entry");
    EXPECT_EQ(ReadFileBytes(path), closed);
    EXPECT_EQ(closed, Banner() + "\n" + Prefix() + "Session opened.\n" + Prefix() + "Session closed.\n\n");
}

TEST_F(LogFile, UnopenableFileLeavesTheLogSilent)
{
    // The folder does not exist, so opening fails; neither the constructor nor Write may throw.
    // ReadFileBytes gives an empty string for a file it cannot open.
    const std::string missingFolder = folder.File("no such folder/client.log");
    Logger log(missingFolder, "Client", true, true);
    log.Write("lost");
    EXPECT_EQ(ReadFileBytes(missingFolder), "");
}

TEST(LogBanner, IsTheTitleBetweenTwoRules)
{
    EXPECT_EQ(Logger::MakeBanner("Client"), std::string(70, '=') + "\nClient\n" + std::string(70, '=') + "\n");
}
