/*
 * Turns transfer counters into a percentage and builds the installer's path; both functions depend
 * on their arguments alone.
 */
#include "shell/upgrade/UpgradeRules.h"

namespace Dialogs {

int DownloadPercent(int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal, int64_t uploaded,
                    bool replyHeadIn)
{
    int64_t total = downloadTotal;
    int64_t done = downloaded;
    if (downloadTotal == 0 && uploadTotal != 0) {
        total = uploadTotal;
        done = uploaded;
    }
    if (total == 0) {
        return replyHeadIn ? 100 : 0;
    }
    // An unknown or negative total, or nothing received yet, must not reach the division below.
    if (total < 0 || done <= 0) {
        return 0;
    }
    if (done >= total) {
        return 100;
    }
    // done * 100 may pass 64 bits for totals near the limit.
    const __int128 percent = static_cast<__int128>(done) * 100 / total;
    // Here done is below total, so truncation keeps the result under 100: 999 of 1000 bytes gives
    // 99.
    return static_cast<int>(percent);
}

std::wstring InstallerFilePath(const std::wstring& temporaryFolder, int64_t seconds)
{
    std::wstring path = temporaryFolder;
    if (path.empty() || (path.back() != L'\\' && path.back() != L'/')) {
        path += L'\\';
    }
    return path + L"tolvane-" + std::to_wstring(seconds) + L".exe";
}

}  // namespace Dialogs
