// Reading the quote server from "qservers" (only the parser: no test
// connects to another address than the loopback one) and the delays between
// failed attempts.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/QuoteServerAddress.h"
#include "core/ReconnectBackoff.h"
#include "tests/core/ScratchFolder.h"

namespace {

using Core::QuoteServerAddress;

// A rejected value has a null host, and its port of 0 is only a filler that the test does not
// compare.
struct ParseCase {
    const char* value;
    const char* host; // null: no address
    int port;
};

class QuoteServersParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(QuoteServersParseTest, TakesTheFirstEntryOrNothing)
{
    const ParseCase& c = GetParam();
    const std::optional<QuoteServerAddress> address = QuoteServerAddress::Parse(c.value);
    // Rejected rows must end here: the checks below read the address and compare its host with a C
    // string, which a null host cannot be.
    if (!c.host) {
        EXPECT_FALSE(address) << c.value;
        return;
    }
    ASSERT_TRUE(address) << c.value;
    EXPECT_EQ(address->host, c.host);
    EXPECT_EQ(address->port, c.port);
}

INSTANTIATE_TEST_SUITE_P(
    Values, QuoteServersParseTest,
    ::testing::Values(ParseCase{"10.0.0.5:9000,10.0.0.6:9000", "10.0.0.5", 9000},
                      ParseCase{"quotes.example.com:8123", "quotes.example.com", 8123},
                      ParseCase{" 127.0.0.1 : 9001 , 10.0.0.6:9000", "127.0.0.1", 9001},
                      ParseCase{"127.0.0.1:65535", "127.0.0.1", 65535},
                      ParseCase{"", nullptr, 0},
                      ParseCase{",10.0.0.6:9000", nullptr, 0},
                      ParseCase{"10.0.0.5", nullptr, 0},
                      ParseCase{"10.0.0.5:", nullptr, 0},
                      ParseCase{":9000", nullptr, 0},
                      ParseCase{"10.0.0.5:0", nullptr, 0},
                      ParseCase{"10.0.0.5:65536", nullptr, 0},
                      ParseCase{"10.0.0.5:-1", nullptr, 0},
                      ParseCase{"10.0.0.5:90x0", nullptr, 0},
                      ParseCase{"10.0.0.5:99999999999999999999", nullptr, 0},
                      ParseCase{"10.0.0.5:9000:1", nullptr, 0},
                      ParseCase{"::1:9000", nullptr, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(QuoteServersConfigTest, ReadsTheServersSectionOfTheFile)
{
    ScratchFolder folder;
    const std::string path = folder.File("config.ini");
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("[Other]\r\nqservers=1.1.1.1:1\r\n[servers]\r\nQServers = 127.0.0.1:9000,127.0.0.2:9001\r\n", file);
    std::fclose(file);

    const std::optional<QuoteServerAddress> address = QuoteServerAddress::ReadFromConfig(path);
    const std::optional<QuoteServerAddress> missing = QuoteServerAddress::ReadFromConfig(folder.File("none.ini"));

    ASSERT_TRUE(address);
    EXPECT_EQ(address->host, "127.0.0.1");
    EXPECT_EQ(address->port, 9000);
    EXPECT_FALSE(missing);
}

TEST(ReconnectBackoffTest, DoublesFromOneSecondUpToThirtyAndStartsAgainAfterReset)
{
    Core::ReconnectBackoff backoff;
    std::vector<int> delays;
    // Doubling gives 16000 on the fifth call; the sixth would be 32000 and is held at 30000, as
    // are the later ones.
    for (int i = 0; i < 8; ++i)
        delays.push_back(backoff.NextDelayMs());
    backoff.Reset();

    EXPECT_EQ(delays, (std::vector<int>{1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}));
    // Without the reset this ninth call would give 30000 again.
    EXPECT_EQ(backoff.NextDelayMs(), 1000);
}

} // namespace
