#pragma once
// The address of the quote server's host, found without freezing the window
// for long. A dotted address is read as it is, never looked up. A host name
// is looked up on a helper thread, and the caller waits for the answer at
// most a given time; a lookup that takes longer goes on alone and its answer
// is dropped. While such a lookup still runs, the next request for the same
// name waits for it again instead of starting another thread.
//
// One thread uses an object (the user-interface thread). A helper shares
// nothing with it but the reference-counted state of its own lookup, so the
// object may be gone by the time a late answer comes.

#include <functional>
#include <memory>
#include <string>

#include "foundation/IPAddress.h"

namespace Core {

class HostLookup {
public:
    // Finds the address of a host name or throws
    // pando::Socket::IPAddress::Exception. Runs on the helper thread.
    using Resolver = std::function<pando::Socket::IPAddress(const std::string& host)>;

    // IPAddress::Exception's code for "try again": what the system's own
    // lookup reports when its name server does not answer in time.
    static constexpr int kNoAnswerInTime = 2;

    // The system's lookup (pando::Socket::IPAddress by name).
    static Resolver SystemResolver();

    explicit HostLookup(int limitMs, Resolver resolver = SystemResolver());

    // The address of `host`. Throws pando::Socket::IPAddress::Exception: the
    // resolver's own, or kNoAnswerInTime when it did not answer within the
    // limit (or no helper thread could be started).
    pando::Socket::IPAddress AddressOf(const std::string& host);

private:
    struct Lookup;

    static void RunLookup(void* share);
    std::shared_ptr<Lookup> StartLookup(const std::string& host);
    pando::Socket::IPAddress AwaitAnswer(Lookup& lookup) const;

    int limitMs_;
    Resolver resolver_;
    // The last lookup started; it may still be running.
    std::shared_ptr<Lookup> latest_;
};

} // namespace Core
