/*
 * Buffers traffic between a base socket and its decoder, and owns a stack of handlers. Received
 * bytes go through Deliver to the decoder or the input buffer; queued output leaves through Flush.
 * The handlers belong to this object once pushed, and Close ends both the connection and the
 * stack.
 */
#include "TCPSocket.h"

#include "Clock.h"

namespace pando::Socket {

TCPSocket::TCPSocket()
{
    ResetBuffers();
}

TCPSocket::~TCPSocket()
{
    while (!handlers_.empty()) {
        delete handlers_.back();
        handlers_.pop_back();
    }
}

void TCPSocket::ResetBuffers()
{
    input_.clear();
    output_.clear();
    counter1_ = 0;
    counter2_ = 0;
    lastSendTime_ = 0;
    sendFlag_ = false;
    errorFlag_ = false;
    lastResetTick_ = Utility::GetMilliseconds();
}

size_t TCPSocket::Receive()
{
    // If this throws, Deliver is not reached, so the decoder and the input buffer see nothing of a
    // failed receive.
    const size_t received = BaseSocket::Receive(receiveBuffer_, kReceiveSize);
    Deliver(receiveBuffer_, received);
    return received;
}

size_t TCPSocket::ReceiveUpTo(size_t most)
{
    if (most <= kReceiveSize)
        return Receive();
    const size_t size = most < kLargestReceive ? most : kLargestReceive;
    // Grown once to the full bound and then kept, so later large receives allocate nothing here.
    if (largeReceiveBuffer_.size() < kLargestReceive)
        largeReceiveBuffer_.resize(kLargestReceive);
    const size_t received = BaseSocket::Receive(largeReceiveBuffer_.data(), size);
    Deliver(largeReceiveBuffer_.data(), received);
    return received;
}

void TCPSocket::Deliver(const char* bytes, size_t count)
{
    if (decoder_ != nullptr)
        decoder_(*this, bytes, count);
    else
        input_.append(bytes, count);
}

void TCPSocket::Flush()
{
    if (output_.empty())
        return;
    const size_t sent = Send(output_.data(), output_.size());
    // A partial send keeps the rest for the next Flush: with 10 bytes queued and 4 sent, 6 stay,
    // though the send flag is cleared all the same.
    output_.erase(0, sent);
    sendFlag_ = false;
    lastSendTime_ = Utility::GetMilliseconds() / 1000;
}

void TCPSocket::PushHandler(Network::ConnectionHandlerBase* handler)
{
    if (handler == nullptr)
        return;
    handlers_.push_back(handler);
    handler->OnAttach();
}

void TCPSocket::PopHandler()
{
    if (handlers_.empty())
        return;
    Network::ConnectionHandlerBase* top = handlers_.back();
    // The handler is still the top of the stack while OnDetach runs.
    top->OnDetach();
    handlers_.pop_back();
    delete top;
}

Network::ConnectionHandlerBase* TCPSocket::CurrentHandler() const
{
    return handlers_.empty() ? nullptr : handlers_.back();
}

void TCPSocket::ClearHandlers()
{
    if (handlers_.empty())
        return;
    handlers_.back()->OnDetach();
    while (!handlers_.empty()) {
        Network::ConnectionHandlerBase* top = handlers_.back();
        handlers_.pop_back();
        delete top;
    }
}

void TCPSocket::Close()
{
    if (IsOpen()) {
        // A failed shutdown must not keep the handle from being closed and the handlers from being
        // cleared.
        try {
            Shutdown();
        } catch (const BaseSocket::Exception&) {
        }
    }
    BaseSocket::Close();
    ClearHandlers();
}

} // namespace pando::Socket
