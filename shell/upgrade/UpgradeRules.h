// The updater's rules of plain data: the percentage the progress bar shows
// and the name of the installer file in the temporary folder.
#pragma once

#include <cstdint>
#include <string>

namespace Dialogs {

// The transfer's progress from libcurl's four counters: the download pair,
// or the upload pair when only the upload total is known; 100 when neither
// total is known (no content length). Truncated, and kept within 0..100
// whatever the counters say. Before the reply's head has arrived no total
// can be known yet: that reads 0, not 100.
int DownloadPercent(int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal, int64_t uploaded,
                    bool replyHeadIn);

// "<temporary folder>\tolvane-<seconds>.exe"; the folder as GetTempPathW
// gives it (with its closing backslash) or without one.
std::wstring InstallerFilePath(const std::wstring& temporaryFolder, int64_t seconds);

}  // namespace Dialogs
