#pragma once
// The quote connection's socket: a client connection with an input buffer of
// received, not yet decoded bytes, an output buffer of queued, not yet sent
// bytes, and a stack of connection handlers (owned; the back is the top).

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "BaseSocket.h"
#include "ConnectionHandler.h"

namespace pando::Socket {

class TCPSocket : public BaseSocket {
public:
    static constexpr size_t kReceiveSize = 1024;
    // The most that ReceiveUpTo takes in one receive.
    static constexpr size_t kLargestReceive = 64 * 1024;

    // Takes the bytes of one receive: appends them to the input buffer and
    // cuts and delivers what is complete (the protocol's frame decoder).
    using Decoder = void (*)(TCPSocket& socket, const char* bytes, size_t count);

    TCPSocket();
    // Deletes the handlers (without OnDetach) and closes the handle.
    ~TCPSocket() override;

    // Without a decoder, received bytes are appended to the input buffer.
    void SetDecoder(Decoder decoder) { decoder_ = decoder; }

    // Empties both buffers, zeroes the counters, the last send time and the
    // send flag, clears the error flag and stores the tick of the reset.
    void ResetBuffers();
    // One receive of at most kReceiveSize bytes handed to the decoder;
    // returns the count. Exceptions propagate (code 15: nothing to read now;
    // code 14: the peer closed the connection).
    size_t Receive();
    // The same with one receive of at most `most` bytes (kReceiveSize to
    // kLargestReceive): a burst costs fewer calls into the system.
    size_t ReceiveUpTo(size_t most);
    // Sends the output buffer once (nothing when empty), drops what left
    // from its front, clears the send flag and stores the tick in seconds as
    // the last send time. Exceptions propagate.
    void Flush();

    // Takes ownership, pushes on top and calls OnAttach.
    void PushHandler(Network::ConnectionHandlerBase* handler);
    // OnDetach of the top handler, then deletes and removes it.
    void PopHandler();
    // The top handler, or null.
    Network::ConnectionHandlerBase* CurrentHandler() const;
    // OnDetach of the top handler only, then deletes all, top first.
    void ClearHandlers();

    // Shuts down (errors swallowed), closes the handle, clears the handlers.
    void Close();

    std::string& InputBuffer() { return input_; }
    std::string& OutputBuffer() { return output_; }
    const std::string& OutputBuffer() const { return output_; }

    int64_t LastSendTime() const { return lastSendTime_; }
    int64_t LastResetTick() const { return lastResetTick_; }
    bool SendFlag() const { return sendFlag_; }
    bool ErrorFlag() const { return errorFlag_; }
    void SetErrorFlag(bool value) { errorFlag_ = value; }

private:
    // Received bytes to the decoder, or to the input buffer without one.
    void Deliver(const char* bytes, size_t count);

    std::string input_;
    std::deque<Network::ConnectionHandlerBase*> handlers_;
    std::string output_;
    uint64_t counter1_ = 0;
    uint64_t counter2_ = 0;
    int64_t lastSendTime_ = 0;
    int64_t lastResetTick_ = 0;
    bool sendFlag_ = false;
    char receiveBuffer_[kReceiveSize];
    std::vector<char> largeReceiveBuffer_;  // allocated by the first large receive
    bool errorFlag_ = false;
    Decoder decoder_ = nullptr;
};

} // namespace pando::Socket
