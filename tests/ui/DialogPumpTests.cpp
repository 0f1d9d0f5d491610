/*
 * Checks the static pump that dialogs drive from a timer. A tick runs the result handler and then
 * the poll handler, while a cancelled request id goes to a separate hook. The hooks belong to the
 * whole process and the tests' handlers refer to local variables, so the fixture clears them after
 * each test.
 */
#include "ui/DialogPump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DialogPumpTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Dialogs::DialogPump::SetHandlers(nullptr, nullptr);
        Dialogs::DialogPump::SetRequestCanceller(nullptr);
    }
};

TEST_F(DialogPumpTest, TickDeliversResultsBeforePolling)
{
    std::vector<std::string> calls;
    Dialogs::DialogPump::SetHandlers([&] { calls.push_back("results"); }, [&] { calls.push_back("poll"); });
    Dialogs::DialogPump::Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"results", "poll"}));
}

// A handler that is not installed is skipped; the others still run.
TEST_F(DialogPumpTest, WithoutHandlersNothingHappens)
{
    struct Case {
        bool results;
        bool poll;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {false, false, {}},
        {true, false, {"results"}},
        {false, true, {"poll"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls.size());
        std::vector<std::string> calls;
        // The lambda is wrapped in a Handler because a lambda and nullptr have no common type for
        // the conditional expression.
        Dialogs::DialogPump::SetHandlers(c.results ? Dialogs::DialogPump::Handler([&] { calls.push_back("results"); })
                                                   : nullptr,
                                         c.poll ? Dialogs::DialogPump::Handler([&] { calls.push_back("poll"); })
                                                : nullptr);
        EXPECT_NO_THROW(Dialogs::DialogPump::Tick());
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(DialogPumpTest, CancelReachesTheCancellerWhileOneIsSet)
{
    std::vector<int> cancelled;
    Dialogs::DialogPump::SetRequestCanceller([&](int id) { cancelled.push_back(id); });
    Dialogs::DialogPump::CancelRequest(4);
    Dialogs::DialogPump::SetRequestCanceller(nullptr);
    // Without a canceller the id is dropped and not kept for a later one, so only 4 is recorded.
    EXPECT_NO_THROW(Dialogs::DialogPump::CancelRequest(5));
    EXPECT_EQ(cancelled, std::vector<int>{4});
}

}  // namespace
