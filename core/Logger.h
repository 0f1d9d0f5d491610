#pragma once
// The program's append-only, thread-safe text log ("client.log").
//
// Each entry is one line: "[%Y.%m.%d] " and "[%H:%M:%S] " prefixes (local
// time) when on, then the text as given, then "\n". Every entry is one append
// at the end of the file, made under the log's lock: entries never interleave,
// not even with those of another process logging to the same file, and the
// file is complete up to the last entry when the process ends abruptly. The
// bytes are written as given: "\n" is one byte on every platform.
//
// Exit: g_logger has static storage and its members need no destruction of
// their own (a PersistentLock, and a file that is closed by then). The
// destructor writes "Session closed." and closes the file under the lock; a
// worker thread that writes later still finds a valid lock and a closed log,
// and its entry is dropped.

#include <string>

#include "foundation/AppendFile.h"
#include "foundation/Lock.h"

class Logger {
public:
    // Appends to fileName (narrow, ANSI code page on Windows), beginning a
    // new file with the title's banner. A file that cannot be opened leaves
    // the log silent.
    Logger(const std::string& fileName, const std::string& title, bool datePrefix, bool timePrefix);
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    void Write(const std::string& text);

    // 70 "=", the title, 70 "=", each followed by "\n".
    static std::string MakeBanner(const std::string& title);

private:
    void WriteRawLocked(const std::string& bytes);
    void WriteEntryLocked(const std::string& text);

    pando::Threading::PersistentLock lock_;
    pando::Utility::AppendFile file_;
    bool datePrefix_ = true;
    bool timePrefix_ = true;
};

// The process's log: "client.log" in the working directory, title "Client".
extern Logger g_logger;
