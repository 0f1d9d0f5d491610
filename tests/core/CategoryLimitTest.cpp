// The category list from the exchange is bounded where the model takes it:
// every category is a window of the quotes board's category bar.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CMVEProtocol.h"
#include "core/ClientCore.h"
#include "core/MVECommand.h"
#include "tests/core/LogCapture.h"
#include "tests/core/MVEBodyBuilder.h"
#include "tests/core/MVERecordWriter.h"
#include "tests/core/RecordingObserver.h"

namespace {

using Core::CategoryRecord;
using Core::MarketDataModel;
using MarketDataTesting::LogCapture;
using MarketDataTesting::MVEBodyBuilder;

// Ids falling from n, so that the order kept is the order received, not the
// ids' order.
std::vector<CategoryRecord> Categories(std::size_t count)
{
    std::vector<CategoryRecord> list;
    // For a count of 3 the ids are 3, 2, 1. With 257 sent, the first 256 carry ids 257 down to 2,
    // so a list sorted by id before being cut would keep another set.
    for (std::size_t i = 0; i < count; ++i)
        list.push_back({L"类别" + std::to_wstring(i), static_cast<uint32_t>(count - i)});
    return list;
}

TEST(CategoryLimitTest, AListPastTheBoundKeepsItsFirstCategoriesInOrder)
{
    constexpr std::size_t kBound = MarketDataModel::kCategoryLimit;
    // The cases stand exactly at the bound, one past it and far past it, which tells a wrong
    // comparison from a missing one.
    const struct {
        std::size_t sent;
        std::size_t kept;
        const char* logged;  // null: nothing said
    } cases[] = {
        {kBound, kBound, nullptr},
        {kBound + 1, kBound, "Category list of 257 categories: the first 256 kept"},
        {5000, kBound, "Category list of 5000 categories: the first 256 kept"},
    };
    // The expected log lines spell out 256 and 257, so a changed bound stops the build here until
    // they are changed with it.
    static_assert(kBound == 256, "the logged lines name the bound");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        // Declared before the core, so it is destroyed after it and the pointer given to
        // SetObserver stays valid for the core's whole life.
        MarketDataTesting::RecordingObserver observer;
        Core::ClientCore<MarketDataTesting::RecordingObserver> core;
        core.SetObserver(&observer);
        // The handler links the socket to this model and has to be in place before the frame is
        // fed to OnReceive.
        core.QuoteSocket().PushHandler(core.NewConnectionHandler());
        const std::vector<CategoryRecord> sent = Categories(c.sent);
        MVEBodyBuilder body;
        for (const CategoryRecord& category : sent)
            MarketDataTesting::WriteCategory(body, category);
        const std::string frame =
            MarketDataTesting::BuildFrame(static_cast<uint32_t>(Networking::MVECommand::CategoryList), body.Bytes());
        // Starts after the setup, right before the frame is read, so that the entries looked at
        // come from reading it.
        const LogCapture log;

        Networking::CMVEProtocol::OnReceive(core.QuoteSocket(), frame.data(), frame.size());

        // The expected list is the first part of what was sent, in the same order.
        const std::vector<CategoryRecord> expected(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(c.kept));
        EXPECT_EQ(core.categories.size(), c.kept);
        EXPECT_TRUE(core.categories == expected);
        // A cut list is still announced, and once: the observer sees the same single event whether
        // or not categories were left out.
        EXPECT_EQ(observer.events, std::vector<std::string>{"categories"});
        if (c.logged) {
            EXPECT_TRUE(log.ContainsInOrder({c.logged}));
        } else {
            // A full list within the bound may log other things, so the check looks for the start
            // of the limit's own line rather than for an empty log.
            for (const std::string& entry : log.Entries())
                EXPECT_EQ(entry.find("Category list of"), std::string::npos) << entry;
        }
    }
}

}  // namespace
