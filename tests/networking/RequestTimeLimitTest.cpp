// The overall time limit of a request: the plain forms get the plain limit,
// the forms that carry photos one more second per 8 KB of form.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FakeTransport.h"
#include "networking/RequestTimeLimit.h"
#include "networking/RestApi.h"
#include "tests/ProcessTempPath.h"

namespace Networking {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Checks how long a request may take, first in the function that computes the limit and then in
// the jobs the client hands to its transport. A form with a non-empty photo parameter adds one
// second per full block of bytes to the base limit; other forms get the base alone, whatever their
// size. The fixture's transport keeps the jobs, so a test calls an operation and reads the limit
// from the latest one.
TEST(RequestTimeLimit, PlainFormsGetTheLimitPhotoFormsOneSecondMorePer8KB)
{
    struct Case {
        const char* name;
        ParameterMap params;
        // Given apart from the parameters, so a short photo text can go with a form of megabytes.
        size_t formBytes;
        milliseconds limit;
    };
    const std::wstring photo = L"%2b%2b%2b%2b%0a";
    // Blocks are counted in whole numbers: 2800 * 1024 / 8192 is 350 extra seconds, while 8191
    // bytes add none. Empty photo keys add nothing either, though 20 KB would hold two blocks.
    const Case cases[] = {
        {"no parameters", {}, 180, seconds(60)},
        {"login", {{L"pwd", L"E10A"}, {L"userName", L"138"}}, 250, seconds(60)},
        {"plain form of 100 KB", {{L"address", std::wstring(100 * 1024, L'x')}}, 100 * 1024 + 200, seconds(60)},
        {"photo keys left empty", {{L"bankPic", L""}, {L"idPic", L""}, {L"idNo", L"1"}}, 20 * 1024, seconds(60)},
        {"account completion, 2.8 MB", {{L"bankPic", photo}, {L"idPic", photo}}, 2800 * 1024, seconds(60 + 350)},
        {"bank card, 1.4 MB", {{L"bankCardPic", photo}}, 1400 * 1024, seconds(60 + 175)},
        {"photo form under 8 KB", {{L"idPic", photo}}, 8 * 1024 - 1, seconds(60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.limit, RequestTimeLimit(&c.params, c.formBytes));
    }
    EXPECT_EQ(milliseconds(seconds(60)), RequestTimeLimit(nullptr, 0));
    // The second member is the block size: 100 KB in blocks of 1024 bytes adds 100 seconds to the
    // 1.5.
    const RequestTimeLimits shorter{milliseconds(1500), 1024};
    const ParameterMap withPhoto{{L"bankPic", photo}};
    EXPECT_EQ(milliseconds(1500), RequestTimeLimit(nullptr, 100 * 1024, shorter));
    EXPECT_EQ(milliseconds(1500 + 100 * 1000), RequestTimeLimit(&withPhoto, 100 * 1024, shorter));
}

class RequestJobLimit : public ::testing::Test {
protected:
    RequestJobLimit()
    {
        auto owned = std::make_unique<Testing::FakeTransport>();
        // Taken before the move below, which leaves owned empty. The client owns the transport
        // from then on, so this pointer is good only while the client lives.
        transport = owned.get();
        client = std::make_unique<RestApi>(L"http://127.0.0.1:8080", std::move(owned));
        client->SetLogWriter([](const std::string&) {});
        client->oauthToken = L"tok";
        client->refreshToken = L"ref";
    }

    // Removing a file that was never written is no error, so tests without a photo need no special
    // case.
    ~RequestJobLimit() override { std::filesystem::remove(photo); }

    // Needs at least one job, and refers to the newest: read it before calling the next operation.
    const RestApi::RequestJob& LastJob() const { return *transport->jobs.back(); }

    // A photo file of the given size.
    std::wstring Photo(size_t bytes)
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(photo, std::ios::binary) << std::string(bytes, '\xFB');
        return photo.wstring();
    }

    std::filesystem::path photo = ProcessTempPath("ostrane-limit-photo", ".jpg");
    Testing::FakeTransport* transport = nullptr;
    std::unique_ptr<RestApi> client;
};

TEST_F(RequestJobLimit, EveryJobCarriesTheLimitOfItsForm)
{
    client->Login(L"13800138000", L"123456", nullptr);
    EXPECT_EQ(milliseconds(seconds(60)), LastJob().timeLimit);

    client->DoUpdateBankCard(L"CMB", L"支行", L"6225880112345678", Photo(600 * 1024), nullptr);
    // Proves the photo reached the form: over 800 KB means at least 100 seconds on top of the 60.
    ASSERT_GT(LastJob().body.size(), 800u * 1024);
    EXPECT_EQ(seconds(60 + LastJob().body.size() / 8192), LastJob().timeLimit);

    // Applies to jobs made afterwards. The version request has no photo, so it gets exactly the
    // new base.
    client->SetRequestTimeLimits({milliseconds(2000), 8 * 1024});
    client->GetClientVersion(nullptr);
    EXPECT_EQ(milliseconds(2000), LastJob().timeLimit);
}

} // namespace
} // namespace Networking
