/*
 * Runs one HTTP download on a worker thread and publishes its progress and outcome for a caller
 * that polls. Start hands the thread a shared reference, Run names and opens the file, Transfer
 * drives libcurl, and Finish marks the end. Meanwhile the caller reads the atomics, and afterwards
 * it either waits, which joins the thread, or lets go, which detaches it.
 */
#include "shell/upgrade/InstallerDownload.h"

#include <curl/curl.h>
#include <windows.h>

#include <cstdio>
#include <vector>

#include "core/Logger.h"
#include "foundation/Clock.h"
#include "foundation/TextConversion.h"
#include "networking/AddressForLog.h"
#include "shell/upgrade/UpgradeRules.h"

namespace Dialogs {
namespace {

constexpr char kUserAgent[] = "User-Agent: Mozilla/5.0 (Windows NT 6.1; WOW64; rv:13.0) Gecko/20100101 Firefox/13.0.1";
constexpr DWORD kEndPollMs = 10;

bool IsSuccessStatus(long status)
{
    return status >= 200 && status < 300;
}

}  // namespace

std::shared_ptr<InstallerDownload> InstallerDownload::Create(std::wstring url, std::wstring temporaryFolder,
                                                             Limits limits)
{
    // The private constructor is out of make_shared's reach. Shared ownership from the outset is
    // what allows Start to call shared_from_this.
    return std::shared_ptr<InstallerDownload>(
        new InstallerDownload(std::move(url), std::move(temporaryFolder), limits));
}

InstallerDownload::InstallerDownload(std::wstring url, std::wstring temporaryFolder, Limits limits)
    : url_(std::move(url)), temporaryFolder_(std::move(temporaryFolder)), limits_(limits)
{
}

std::wstring InstallerDownload::TemporaryFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    const DWORD length = ::GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    // When the buffer is too small, GetTempPathW returns the size it needs instead of the length
    // written, so a value that is not below the buffer size is as much a failure as 0.
    if (length == 0 || length >= buffer.size()) {
        return {};
    }
    return std::wstring(buffer.data(), length);
}

bool InstallerDownload::Start()
{
    // This heap copy keeps the object alive for the thread. DownloadProc takes it over; it is
    // deleted here only when the start throws.
    auto* reference = new std::shared_ptr<InstallerDownload>(shared_from_this());
    try {
        thread_.Start(&InstallerDownload::DownloadProc, reference);
        return true;
    } catch (...) {
        delete reference;
        Finish(Result::Failed);
        return false;
    }
}

bool InstallerDownload::WaitForEnd(uint32_t milliseconds)
{
    // With 0 milliseconds this becomes a plain test: a download still running returns false
    // without a sleep.
    const int64_t deadline = pando::Utility::GetMilliseconds() + milliseconds;
    while (!ended_.load()) {
        if (pando::Utility::GetMilliseconds() >= deadline) {
            return false;
        }
        ::Sleep(kEndPollMs);
    }
    thread_.Join();  // the procedure has returned: at most its last instructions are left
    return true;
}

void InstallerDownload::WaitForEnd()
{
    thread_.Join();
}

void InstallerDownload::LetGo()
{
    thread_.Detach();
}

std::wstring InstallerDownload::FilePath() const
{
    const std::lock_guard<std::mutex> guard(pathLock_);
    return filePath_;
}

// ---- the download thread

void InstallerDownload::DownloadProc(void* argument)
{
    // Takes over the reference from Start and drops it on return. If the dialog has already let
    // go, that destroys the object on this thread.
    const std::unique_ptr<std::shared_ptr<InstallerDownload>> reference(
        static_cast<std::shared_ptr<InstallerDownload>*>(argument));
    (*reference)->Run();
}

void InstallerDownload::Run()
{
    const std::wstring path = InstallerFilePath(temporaryFolder_, pando::Utility::CurrentTime());
    {
        // The path is published before the transfer begins; the lock is needed because FilePath
        // may copy the string from another thread at the same moment.
        const std::lock_guard<std::mutex> guard(pathLock_);
        filePath_ = path;
    }
    Log("start download " + pando::Utility::WideToUtf8(Networking::AddressWithoutQuery(url_)));
    // By its wide path: the temporary folder holds the user's name.
    FILE* file = ::_wfopen(path.c_str(), L"wb");
    if (file == nullptr) {
        Log("failed: the file " + pando::Utility::WideToUtf8(path) + " cannot be created");
        Finish(Result::Failed);
        return;
    }
    std::string failure;
    const bool complete = Transfer(file, failure);
    // Closing flushes the buffered bytes, so a full disk may show only here. A transfer that
    // failed earlier keeps its own message.
    if (std::fclose(file) != 0 && complete) {
        failure = "the file cannot be written";
    }
    if (complete && failure.empty()) {
        // Set before Finish, so a reader that sees Complete also sees 100, whatever the last
        // progress call left behind.
        percent_ = 100;
        Log("completed");
        Finish(Result::Complete);
    } else {
        Log("failed: " + failure);
        Finish(Result::Failed);
    }
}

bool InstallerDownload::Transfer(FILE* file, std::string& failure)
{
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        failure = "no transfer handle";
        return false;
    }
    // libcurl keeps a pointer to this list without copying it, so the list may be freed only after
    // the transfer has ended.
    curl_slist* headers = curl_slist_append(nullptr, "Accept: */*");
    headers = curl_slist_append(headers, kUserAgent);
    const std::string url = pando::Utility::WideToUtf8(url_);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &InstallerDownload::WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &InstallerDownload::OnProgress);
    // The callback gets the handle because it must ask for the response code; it reaches the
    // object through CURLOPT_PRIVATE.
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, curl);
    curl_easy_setopt(curl, CURLOPT_PRIVATE, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits_.connectTimeoutSeconds);
    // With the default limits, less than 1 byte per second for 30 seconds ends the transfer. Total
    // time has no cap, so a slow but live download runs on.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedLimitBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedTimeSeconds);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        failure = std::string("transfer error ") + std::to_string(static_cast<int>(code)) + " (" +
                  curl_easy_strerror(code) + ")";
        return false;
    }
    // libcurl returns CURLE_OK for a 404 or a 302 too, so the status has to be judged separately.
    if (!IsSuccessStatus(status)) {
        failure = "HTTP status " + std::to_string(status);
        return false;
    }
    return true;
}

size_t InstallerDownload::WriteToFile(char* data, size_t size, size_t count, void* file)
{
    // Fewer bytes than given make libcurl end the transfer with an error.
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

int InstallerDownload::OnProgress(void* curl, int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal,
                                  int64_t uploaded)
{
    char* self = nullptr;
    curl_easy_getinfo(curl, CURLINFO_PRIVATE, &self);
    auto* download = reinterpret_cast<InstallerDownload*>(self);
    // Called during the name lookup and connect too, before any total can
    // be known.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    download->percent_ = DownloadPercent(downloadTotal, downloaded, uploadTotal, uploaded, status != 0);
    // A nonzero return makes libcurl give up with an error, which Run turns into Failed.
    return download->abort_.load() ? 1 : 0;
}

void InstallerDownload::Log(const std::string& text) const
{
    g_logger.Write("[TID=" + std::to_string(pando::Threading::CurrentThreadId()) +
                   "]CUpgradeDlg::DownloadProc: " + text);
}

void InstallerDownload::Finish(Result result)
{
    // The result is stored before the flag, so whoever sees ended_ set can no longer read Running.
    result_ = result;
    ended_ = true;
}

}  // namespace Dialogs
