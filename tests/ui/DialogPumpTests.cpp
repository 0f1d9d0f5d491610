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

TEST_F(DialogPumpTest, WithoutHandlersNothingHappens)
{
    Dialogs::DialogPump::Tick();
    Dialogs::DialogPump::CancelRequest(4);
    SUCCEED();
}

}  // namespace
