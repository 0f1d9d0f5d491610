/*
 * Resolves a host name within a time limit by putting each lookup in a state of its own, held by
 * both the caller and a detached thread. AddressOf joins the running lookup or starts one,
 * RunLookup stores an address or an error code and signals, and AwaitAnswer sleeps until then or
 * until the limit passes.
 */
#include "HostLookup.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

#include "core/Logger.h"
#include "foundation/Thread.h"

namespace Core {

using pando::Socket::IPAddress;

// One lookup, shared by the object that started it and its helper thread.
struct HostLookup::Lookup {
    Lookup(std::string name, Resolver find) : host(std::move(name)), resolver(std::move(find)) {}

    const std::string host;
    const Resolver resolver;

    bool IsDone()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return done;
    }

    std::mutex mutex;
    std::condition_variable answered;
    // Guarded by mutex.
    bool done = false;
    IPAddress address;
    std::optional<int> errorCode;
};

// The helper thread's body; the argument is a heap-held share of the lookup.
void HostLookup::RunLookup(void* share)
{
    // Declared before the lock guard below and so destroyed after it: the mutex is unlocked before
    // this share, perhaps the last one, frees the lookup.
    const std::unique_ptr<std::shared_ptr<Lookup>> ownShare(static_cast<std::shared_ptr<Lookup>*>(share));
    Lookup& lookup = **ownShare;
    IPAddress address;
    std::optional<int> errorCode;
    // The resolver runs without the mutex, so a slow answer cannot block IsDone or a caller whose
    // wait runs out.
    try {
        address = lookup.resolver(lookup.host);
    } catch (const IPAddress::Exception& error) {
        errorCode = error.code;
    } catch (...) {
        // Code 0 still fills the optional, so AwaitAnswer throws instead of returning an empty
        // address.
        errorCode = 0;
    }
    std::lock_guard<std::mutex> guard(lookup.mutex);
    lookup.address = address;
    lookup.errorCode = errorCode;
    lookup.done = true;
    lookup.answered.notify_all();
}

HostLookup::Resolver HostLookup::SystemResolver()
{
    return [](const std::string& host) { return IPAddress(host); };
}

HostLookup::HostLookup(int limitMs, Resolver resolver) : limitMs_(limitMs), resolver_(std::move(resolver)) {}

IPAddress HostLookup::AddressOf(const std::string& host)
{
    IPAddress address;
    if (IPAddress::ParseDotted(host, address))
        return address;
    // An answer that came after its caller gave up is not used: it may be
    // old by now.
    if (!latest_ || latest_->host != host || latest_->IsDone())
        latest_ = StartLookup(host);
    return AwaitAnswer(*latest_);
}

std::shared_ptr<HostLookup::Lookup> HostLookup::StartLookup(const std::string& host)
{
    auto lookup = std::make_shared<Lookup>(host, resolver_);
    auto helperShare = std::make_unique<std::shared_ptr<Lookup>>(lookup);
    try {
        pando::Threading::Thread helper;
        helper.Start(RunLookup, helperShare.get());
        // Released only after Start has returned: if Start throws, the unique_ptr still frees the
        // share.
        helperShare.release(); // the helper owns its share now
        helper.Detach();
    } catch (const pando::Threading::Thread::Exception&) {
        g_logger.Write("Host name lookup of " + host + ": no thread could be started");
        std::lock_guard<std::mutex> guard(lookup->mutex);
        // Marked done with an error, so AwaitAnswer throws at once instead of waiting out the
        // limit, and the next request tries a new thread.
        lookup->errorCode = kNoAnswerInTime;
        lookup->done = true;
    }
    return lookup;
}

IPAddress HostLookup::AwaitAnswer(Lookup& lookup) const
{
    std::unique_lock<std::mutex> lock(lookup.mutex);
    // The predicate covers an answer that came before the wait began, as well as spurious
    // wake-ups.
    if (!lookup.answered.wait_for(lock, std::chrono::milliseconds(limitMs_), [&] { return lookup.done; })) {
        // Unlocked before logging, so the helper need not wait for the file write to store its
        // answer.
        lock.unlock();
        g_logger.Write("Host name lookup of " + lookup.host + ": no answer within " + std::to_string(limitMs_) +
                       " ms");
        throw IPAddress::Exception(kNoAnswerInTime);
    }
    if (lookup.errorCode)
        throw IPAddress::Exception(*lookup.errorCode);
    return lookup.address;
}

} // namespace Core
