// A reply of 16 MiB whose data is one object of 1.86 million members
// ("resData": {"0000": 0, "0001": 0, ...}, nine bytes a member), taken the
// worker's way from the finished transfer to the queued result: the log
// lines, the envelope with its bound on the values of a reply, the result
// queued. Prints the worker's time and how far its memory rose above what
// it held before (the reply text itself not counted), for each of a few
// passes, and what the result was.
//
// Usage: reply_benchmark

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "networking/RequestTransport.h"
#include "networking/RestApi.h"
#include "foundation/TextConversion.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <fstream>
#endif

namespace {

using Clock = std::chrono::steady_clock;
using Networking::RestApi;

constexpr size_t kReplyBytes = 16u * 1024 * 1024;
constexpr int kPasses = 3;

// Keeps the last job; the benchmark finishes it as the worker would.
class KeepingTransport : public Networking::RequestTransport {
public:
    void Start(std::unique_ptr<RestApi::RequestJob> job) override { last = std::move(job); }
    std::unique_ptr<RestApi::RequestJob> last;
};

// Four characters of 62 name each member, so that no two share a key.
std::string MemberKey(size_t index)
{
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string key(4, '0');
    for (int i = 3; i >= 0; --i) {
        key[i] = kDigits[index % 62];
        index /= 62;
    }
    return key;
}

std::string ReplyOfMembers(size_t& members)
{
    const std::string head = R"({"resCode":39321,"resMsg":"ok","resData":{)";
    const std::string tail = "}}";
    constexpr size_t kMemberBytes = 9;  // "abcd":0,
    members = (kReplyBytes - head.size() - tail.size() + 1) / kMemberBytes;
    std::string reply;
    reply.reserve(kReplyBytes);
    reply += head;
    for (size_t i = 0; i < members; ++i)
        reply.append(i == 0 ? "\"" : ",\"").append(MemberKey(i)).append("\":0");
    reply += tail;
    return reply;
}

// The memory the process holds now and the most it held since the last
// call of ResetPeak, in bytes.
struct Memory {
    uint64_t now = 0;
    uint64_t peak = 0;
};

#ifdef _WIN32
void ResetPeak()
{
    // The peak of a process cannot be reset on Windows: the reply text is
    // built at its full size at once, so nothing before the first pass rose
    // above it; the passes after it show the first one's peak again.
}

Memory ReadMemory()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return {counters.WorkingSetSize, counters.PeakWorkingSetSize};
}
#else
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

uint64_t StatusKilobytes(const std::string& status, const char* field)
{
    const size_t at = status.find(field);
    return at == std::string::npos ? 0 : std::stoull(status.substr(at + std::char_traits<char>::length(field)));
}

Memory ReadMemory()
{
    std::ifstream file("/proc/self/status");
    const std::string status((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return {StatusKilobytes(status, "VmRSS:") * 1024, StatusKilobytes(status, "VmHWM:") * 1024};
}
#endif

} // namespace

int main()
{
    size_t members = 0;
    const std::string reply = ReplyOfMembers(members);
    std::printf("reply: %zu bytes, %zu members in \"resData\"\n", reply.size(), members);

    auto owned = std::make_unique<KeepingTransport>();
    KeepingTransport* transport = owned.get();
    RestApi client(L"http://127.0.0.1:1", std::move(owned));
    client.SetLogWriter([](const std::string&) {});
    int answered = 0;
    std::wstring message;
    const int id = client.Login(L"13800138000", L"123456",
                                [&](int, const std::wstring& text, const std::wstring&, const std::wstring&, bool,
                                    bool) {
                                    ++answered;
                                    message = text;
                                });
    const std::unique_ptr<RestApi::RequestJob> job = std::move(transport->last);

    for (int pass = 0; pass < kPasses; ++pass) {
        client.pendingRequests[id] = true;
        ResetPeak();
        const Memory before = ReadMemory();
        const Clock::time_point start = Clock::now();
        client.FinishRequest(*job, 1, 0, reply);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const Memory after = ReadMemory();
        client.DispatchResults();
        const uint64_t rise = std::max(after.peak, before.now) - before.now;
        std::printf("pass %d: worker %.3f s, memory up to %.1f MiB above the %.1f MiB held before; result \"%s\"\n",
                    pass + 1, seconds, rise / 1048576.0, before.now / 1048576.0,
                    pando::Utility::WideToUtf8(message).c_str());
    }
    return answered == kPasses ? 0 : 1;
}
