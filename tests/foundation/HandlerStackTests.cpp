/*
 * Checks how a socket manages its stack of connection handlers and what resetting its buffers
 * leaves behind. The handlers write each attach, detach and deletion into a shared list, and the
 * tests compare that list in order. Pushing hands a handler over to the socket, which deletes it
 * on pop, clear, close or its own destruction.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Clock.h"
#include "foundation/TCPSocket.h"

using pando::Network::ConnectionHandlerBase;
using pando::Socket::TCPSocket;

namespace {

// Keeps a reference to the event list and writes to it even from its destructor, so the list must
// outlive the handler.
class RecordingHandler : public ConnectionHandlerBase {
public:
    RecordingHandler(std::string name, std::vector<std::string>& events) : name_(std::move(name)), events_(events) {}
    ~RecordingHandler() override { events_.push_back("delete " + name_); }
    void OnAttach() override { events_.push_back("attach " + name_); }
    void OnDetach() override { events_.push_back("detach " + name_); }

private:
    std::string name_;
    std::vector<std::string>& events_;
};

using Events = std::vector<std::string>;

class HandlerStack : public ::testing::Test {
protected:
    // The result is a raw pointer without an owner until PushHandler passes it to the socket; a
    // handler that is never pushed would leak.
    RecordingHandler* Make(const char* name) { return new RecordingHandler(name, events); }

    // Declared before the socket and so destroyed after it. Handlers the socket still owns at the
    // end of a test are deleted by its destructor and write to this list.
    Events events;
    TCPSocket socket;
};

} // namespace

TEST_F(HandlerStack, PushAttachesAndBecomesCurrent)
{
    EXPECT_EQ(socket.CurrentHandler(), nullptr);
    RecordingHandler* first = Make("a");
    socket.PushHandler(first);
    RecordingHandler* second = Make("b");
    socket.PushHandler(second);
    EXPECT_EQ(socket.CurrentHandler(), second);
    // Pushing "b" does not detach "a"; a covered handler hears nothing.
    EXPECT_EQ(events, (Events{"attach a", "attach b"}));
}

TEST_F(HandlerStack, PopDetachesAndDeletesTheTopOnly)
{
    RecordingHandler* first = Make("a");
    socket.PushHandler(first);
    socket.PushHandler(Make("b"));
    // Drops the attach entries, so that the comparison shows the effect of the pop alone.
    events.clear();
    socket.PopHandler();
    EXPECT_EQ(events, (Events{"detach b", "delete b"}));
    EXPECT_EQ(socket.CurrentHandler(), first);
}

TEST_F(HandlerStack, ClearDetachesTheTopAndDeletesAllTopFirst)
{
    socket.PushHandler(Make("a"));
    socket.PushHandler(Make("b"));
    events.clear();
    socket.ClearHandlers();
    // Just the current handler is detached. "a" lies below it and is deleted without a detach, so
    // its cleanup cannot rely on OnDetach.
    EXPECT_EQ(events, (Events{"detach b", "delete b", "delete a"}));
    EXPECT_EQ(socket.CurrentHandler(), nullptr);
}

TEST_F(HandlerStack, ClearAndPopOnAnEmptyStackDoNothing)
{
    socket.ClearHandlers();
    socket.PopHandler();
    EXPECT_TRUE(events.empty());
}

TEST_F(HandlerStack, CloseOfAnUnconnectedSocketClearsTheHandlers)
{
    socket.PushHandler(Make("a"));
    events.clear();
    socket.Close();
    EXPECT_EQ(events, (Events{"detach a", "delete a"}));
    EXPECT_FALSE(socket.IsOpen());
}

TEST_F(HandlerStack, SocketDeletesHandlersItStillOwns)
{
    // Lives outside the inner scope, since the deletion is recorded while the socket is being
    // destroyed.
    Events ownEvents;
    {
        TCPSocket owner;
        owner.PushHandler(new RecordingHandler("a", ownEvents));
    }
    // Destroying the socket deletes the handler without detaching it, whereas Close in the test
    // above detaches the top first.
    EXPECT_EQ(ownEvents, (Events{"attach a", "delete a"}));
}

TEST(TCPSocketBuffers, ResetEmptiesBuffersAndStoresTheTick)
{
    TCPSocket socket;
    socket.InputBuffer() = "partial frame";
    socket.OutputBuffer() = "category\n";
    socket.SetErrorFlag(true);
    // The tick is pinned after the buffers and the flag are filled, so 987654 below can only have
    // been read by ResetBuffers. It is stored in milliseconds, as it is.
    pando::Utility::ScopedClockPin pin(987654, 0);
    socket.ResetBuffers();
    EXPECT_TRUE(socket.InputBuffer().empty());
    EXPECT_TRUE(socket.OutputBuffer().empty());
    EXPECT_FALSE(socket.ErrorFlag());
    EXPECT_FALSE(socket.SendFlag());
    EXPECT_EQ(socket.LastSendTime(), 0);
    EXPECT_EQ(socket.LastResetTick(), 987654);
}
