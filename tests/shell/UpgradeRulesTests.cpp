// The updater's percentage and installer file name.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "shell/upgrade/UpgradeRules.h"

namespace Dialogs {
namespace {

// Checks two pure functions: the percentage worked out from the transfer counters and the path of
// the installer file. The percentage rows hold a total and a done count for each direction and run
// through one parameterised test, which takes the reply head as received. A separate test covers
// the time before the head, when a missing total must not yet read as complete. The paths use a
// small local table.
struct PercentCase {
    const char* name;
    int64_t downloadTotal;
    int64_t downloaded;
    int64_t uploadTotal;
    int64_t uploaded;
    int percent;
};

// Lets GoogleTest name the row in its messages; without it the struct would be printed as bytes.
void PrintTo(const PercentCase& c, std::ostream* out) { *out << c.name; }

class DownloadPercentTable : public ::testing::TestWithParam<PercentCase> {};

TEST_P(DownloadPercentTable, ReadsTheRightPairTruncatedWithinRange)
{
    const PercentCase& c = GetParam();
    EXPECT_EQ(DownloadPercent(c.downloadTotal, c.downloaded, c.uploadTotal, c.uploaded, true), c.percent);
}

TEST(DownloadPercent, NoTotalBeforeTheReplyHeadIsNotYetComplete)
{
    // The same zeros give 0 before the reply head and 100 after it. With a known total the flag
    // changes nothing: 500 of 1000 is 50.
    EXPECT_EQ(DownloadPercent(0, 0, 0, 0, false), 0);
    EXPECT_EQ(DownloadPercent(0, 0, 0, 0, true), 100);
    EXPECT_EQ(DownloadPercent(1000, 500, 0, 0, false), 50);
}

constexpr int64_t kFiveGiB = 5LL << 30;
// Three quarters of this, divided first, falls just short of 75 percent, so truncation must give
// 74. Multiplying by 100 would overflow 64 bits, and plain double arithmetic would round to 75.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Truncation turns 2 of 3 into 66. Results stay within 0 and 100: 1500 of 1000 gives 100 and -5
// gives 0. The upload pair counts only when the download total is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadPercentTable,
    ::testing::Values(PercentCase{"nothing_yet", 1000, 0, 0, 0, 0},
                      PercentCase{"half", 1000, 500, 0, 0, 50},
                      PercentCase{"truncated_not_rounded", 3, 2, 0, 0, 66},
                      PercentCase{"just_below_the_end", 1000, 999, 0, 0, 99},
                      PercentCase{"complete", 1000, 1000, 0, 0, 100},
                      PercentCase{"download_pair_wins_over_upload", 1000, 250, 400, 400, 25},
                      PercentCase{"upload_pair_without_download_total", 0, 0, 400, 100, 25},
                      PercentCase{"no_total_known_is_complete", 0, 0, 0, 0, 100},
                      PercentCase{"no_total_but_bytes_arrived", 0, 12345, 0, 0, 100},
                      PercentCase{"totals_beyond_32_bits", kFiveGiB, kFiveGiB / 5 * 2, 0, 0, 40},
                      PercentCase{"done_times_100_beyond_64_bits", kMax, kMax / 4 * 3, 0, 0, 74},
                      PercentCase{"more_than_announced", 1000, 1500, 0, 0, 100},
                      PercentCase{"negative_counters", 1000, -5, 0, 0, 0}),
    [](const ::testing::TestParamInfo<PercentCase>& info) { return std::string(info.param.name); });

TEST(InstallerFilePath, TemporaryFolderAndSecondsWithOneBackslash)
{
    struct Case {
        const wchar_t* folder;
        // Must be 64 bits wide: 4102444800 is above 2147483647 and would turn negative in a signed
        // 32-bit value.
        int64_t seconds;
        const wchar_t* path;
    } cases[] = {
        {L"C:\\users\\张三\\Temp\\", 1700000000, L"C:\\users\\张三\\Temp\\tolvane-1700000000.exe"},
        {L"C:\\Temp", 1700000000, L"C:\\Temp\\tolvane-1700000000.exe"},
        // Past 2038: the seconds keep all their digits.
        {L"C:\\Temp\\", 4102444800, L"C:\\Temp\\tolvane-4102444800.exe"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InstallerFilePath(c.folder, c.seconds), c.path);
    }
}

}  // namespace
}  // namespace Dialogs
