// Dialogs::InstallerDownload: one download of the installer into the
// temporary folder on a thread of its own, and everything that thread
// writes (percentage, result, file path).
//
// The object is shared: the dialog holds one reference and the thread
// another, so a thread that outlives the dialog ("取消" does not wait
// without limit) writes into memory that is still there. Only the window's
// thread calls Start, RequestAbort and the waits; the download thread
// writes the state through atomics and the lock.
//
// A transfer is complete only when libcurl reports no error and the server
// answered 2xx (redirects are not followed). Refused or dropped connections,
// error pages, a file that cannot be created or written, a stalled server
// (connect time-out, low-speed abort) and an abort all end as Failed. The
// partly written file stays where it is.
#pragma once

#include <atomic>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/Thread.h"

namespace Dialogs {

class InstallerDownload : public std::enable_shared_from_this<InstallerDownload> {
public:
    enum class Result { Running, Complete, Failed };

    struct Limits {
        long connectTimeoutSeconds = 10;
        long lowSpeedLimitBytes = 1;
        long lowSpeedTimeSeconds = 30;
    };

    // The temporary folder as GetTempPathW gives it.
    static std::shared_ptr<InstallerDownload> Create(std::wstring url, std::wstring temporaryFolder,
                                                     Limits limits);
    static std::shared_ptr<InstallerDownload> Create(std::wstring url, std::wstring temporaryFolder)
    {
        return Create(std::move(url), std::move(temporaryFolder), Limits{});
    }
    // The user's temporary folder (GetTempPathW).
    static std::wstring TemporaryFolder();

    // Starts the thread; false (and Failed) when none can be started.
    bool Start();

    // Makes the transfer stop at libcurl's next progress call.
    void RequestAbort() { abort_ = true; }
    // Waits at most that long for the thread; true when it has ended (its
    // handle is then released).
    bool WaitForEnd(uint32_t milliseconds);
    // Waits for the thread without limit (the transfer's own limits end a
    // stalled one).
    void WaitForEnd();
    // Releases the thread's handle without waiting; the thread runs on.
    void LetGo();

    int Percent() const { return percent_.load(); }
    Result Outcome() const { return result_.load(); }
    bool Ended() const { return ended_.load(); }
    std::wstring FilePath() const;
    const std::wstring& Url() const { return url_; }

    // The download thread's procedure; the argument is a heap-allocated
    // shared_ptr<InstallerDownload>, which the procedure deletes.
    static void DownloadProc(void* argument);

private:
    InstallerDownload(std::wstring url, std::wstring temporaryFolder, Limits limits);

    void Run();
    bool Transfer(FILE* file, std::string& failure);
    void Log(const std::string& text) const;
    void Finish(Result result);

    static size_t WriteToFile(char* data, size_t size, size_t count, void* file);
    static int OnProgress(void* curl, int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal,
                          int64_t uploaded);

    const std::wstring url_;
    const std::wstring temporaryFolder_;
    const Limits limits_;

    std::atomic<int> percent_{0};
    std::atomic<Result> result_{Result::Running};
    std::atomic<bool> abort_{false};
    std::atomic<bool> ended_{false};
    mutable std::mutex pathLock_;
    std::wstring filePath_;

    // Used by the window's thread only.
    pando::Threading::Thread thread_;
};

}  // namespace Dialogs
