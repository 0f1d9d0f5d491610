// Finding the quote server's address with resolvers of the tests' own (no
// name is ever looked up by the system here): dotted addresses are read
// without a lookup, names are looked up, a lookup that does not answer in
// time fails the attempt without holding the window and its late answer
// reaches nobody.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/HostLookup.h"
#include "foundation/IPAddress.h"
#include "tests/core/ControllerFakes.h"
#include "tests/core/LogCapture.h"
#include "tests/core/ScratchFolder.h"

namespace {

using Core::HostLookup;
using pando::Socket::IPAddress;

// Generous: answers that come at once never meet it.
constexpr int kPatientLimitMs = 60000;

IPAddress Dotted(const char* text)
{
    IPAddress address;
    IPAddress::ParseDotted(text, address);
    return address;
}

// A resolver that writes down the names asked for and answers with a fixed
// address, once released when it is held.
class ScriptedResolver {
public:
    explicit ScriptedResolver(bool held) : released_(!held) {}

    static HostLookup::Resolver Use(const std::shared_ptr<ScriptedResolver>& resolver)
    {
        return [resolver](const std::string& host) { return resolver->Answer(host); };
    }

    void Release()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    std::vector<std::string> Names()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return names_;
    }

    // Waits (at most about 20 s) until `count` answers were given.
    bool WaitForAnswers(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return answers_ >= count; });
    }

    int errorCode = -1; // thrown instead of answering when 0 or more

private:
    IPAddress Answer(const std::string& host)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        names_.push_back(host);
        changed_.wait(lock, [&] { return released_; });
        ++answers_;
        changed_.notify_all();
        if (errorCode >= 0)
            throw IPAddress::Exception(errorCode);
        return Dotted("127.0.0.9");
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_;
    std::vector<std::string> names_;
    size_t answers_ = 0;
};

// Waits (at most about 20 s) until nothing but the test holds the resolver:
// every helper thread has finished and dropped its lookup.
bool WaitUntilOnlyTheTestHolds(const std::shared_ptr<ScriptedResolver>& resolver)
{
    for (int i = 0; i < 2000 && resolver.use_count() > 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return resolver.use_count() == 1;
}

struct HostCase {
    const char* name;
    const char* host;
    bool lookedUp;
    const char* address;
};

class HostLookupTableTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostLookupTableTest, OnlyTextsThatAreNotDottedAddressesAreLookedUp)
{
    const HostCase& c = GetParam();
    auto resolver = std::make_shared<ScriptedResolver>(false);
    {
        HostLookup lookup(kPatientLimitMs, ScriptedResolver::Use(resolver));

        EXPECT_EQ(lookup.AddressOf(c.host), Dotted(c.address));
    }
    EXPECT_EQ(resolver->Names(), c.lookedUp ? std::vector<std::string>{c.host} : std::vector<std::string>{});
    EXPECT_TRUE(WaitUntilOnlyTheTestHolds(resolver));
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostLookupTableTest,
    ::testing::Values(HostCase{"Loopback", "127.0.0.1", false, "127.0.0.1"},
                      HostCase{"Private", "10.0.0.5", false, "10.0.0.5"},
                      HostCase{"Broadcast", "255.255.255.255", false, "255.255.255.255"},
                      HostCase{"Localhost", "localhost", true, "127.0.0.9"},
                      HostCase{"DomainName", "quotes.invalid", true, "127.0.0.9"},
                      HostCase{"ThreeParts", "10.0.0", true, "127.0.0.9"},
                      HostCase{"PartAbove255", "10.0.0.256", true, "127.0.0.9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostLookupTest, ResolverErrorsKeepTheirCode)
{
    auto resolver = std::make_shared<ScriptedResolver>(false);
    resolver->errorCode = 1;
    HostLookup lookup(kPatientLimitMs, ScriptedResolver::Use(resolver));

    try {
        lookup.AddressOf("quotes.invalid");
        FAIL() << "an address for a name that was not found";
    } catch (const IPAddress::Exception& error) {
        EXPECT_EQ(error.code, 1);
        EXPECT_STREQ(error.what(), "DNS lookup is not found");
    }
}

TEST(HostLookupTest, NoAnswerInTimeFailsAndTheLateAnswerReachesNobody)
{
    auto resolver = std::make_shared<ScriptedResolver>(true);
    MarketDataTesting::LogCapture log;
    std::vector<int> codes;
    {
        HostLookup lookup(0, ScriptedResolver::Use(resolver));
        for (const char* host : {"quotes.invalid", "quotes.invalid", "backup.invalid"}) {
            try {
                lookup.AddressOf(host);
            } catch (const IPAddress::Exception& error) {
                codes.push_back(error.code);
            }
        }
        // The window's side is gone before the answers come.
    }
    resolver->Release();

    EXPECT_EQ(codes, (std::vector<int>{HostLookup::kNoAnswerInTime, HostLookup::kNoAnswerInTime,
                                       HostLookup::kNoAnswerInTime}));
    ASSERT_TRUE(resolver->WaitForAnswers(2));
    std::vector<std::string> names = resolver->Names(); // the helpers' order
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"backup.invalid", "quotes.invalid"}))
        << "a lookup still running is awaited again, not started twice";
    EXPECT_TRUE(WaitUntilOnlyTheTestHolds(resolver));
    EXPECT_TRUE(log.ContainsInOrder({"Host name lookup of quotes.invalid: no answer within 0 ms",
                                     "Host name lookup of quotes.invalid: no answer within 0 ms",
                                     "Host name lookup of backup.invalid: no answer within 0 ms"}));
}

// Through the controller: the attempt fails like a refused one and is
// retried after the first delay.
TEST(HostLookupTest, ConnectionAttemptWithoutAnAnswerIsAFailedAttempt)
{
    ControllerTesting::ControllerRig rig;
    ScratchFolder scratch;
    rig.window.configPath = scratch.File("config.ini");
    FILE* file = std::fopen(rig.window.configPath.c_str(), "wb");
    std::fputs("[Servers]\r\nqservers=quotes.invalid:9000\r\n", file);
    std::fclose(file);
    auto resolver = std::make_shared<ScriptedResolver>(true);
    rig.model.Connection().UseHostLookup(HostLookup(0, ScriptedResolver::Use(resolver)));
    MarketDataTesting::LogCapture log;

    rig.window.ReconnectFromConfig();
    resolver->Release();

    EXPECT_FALSE(rig.window.connected);
    EXPECT_FALSE(rig.model.QuoteSocket().IsOpen());
    EXPECT_EQ(rig.window.Timer(Controllers::ID_TIMER_QUOTE_RECONNECT), 1000u);
    EXPECT_TRUE(log.ContainsInOrder(
        {"Host name lookup of quotes.invalid: no answer within 0 ms",
         "Quote server quotes.invalid:9000: connection failed: Host not found due to error; try again (code 2)",
         "Quote server not reachable; next attempt in 1000 ms"}));
    EXPECT_TRUE(resolver->WaitForAnswers(1));
}

} // namespace
