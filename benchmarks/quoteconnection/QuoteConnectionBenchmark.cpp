// Latency and burst figures of the quote connection, measured against the
// stand-in market-data server on 127.0.0.1 (its ports come from
// tests/standin/run_with.py --marketdata).
//
// The user-interface thread runs a message loop as the program's does: every
// message first polls the model, the pump timer ticks once a second, and the
// socket posts a wake message when data arrive. A second thread drives the
// stand-in's control paths, so the client really is idle in GetMessage when
// a frame is sent.
//
// 1. Latency: the server writes one quote frame (command 2, every good);
//    the time from the server's write to the model holding it (wall clocks
//    of both processes, same machine), 40 rounds.
// 2. Burst: the server writes 2 MB of quote frames in one go; the time from
//    the write to the model holding the last one.
//
// --one-kib-polls measures what a client without the wake-up and with one
// receive of 1 KiB per poll would see (latency only, 8 rounds).

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/ClientCore.h"
#include "core/MarketDataObserver.h"
#include "core/RootViewController.h"
#include "tests/core/MarketDataStandin.h"

namespace {

double WallSeconds()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Counts the quote frames applied and notes the time of the last one.
class TimingObserver : public Core::NullMarketDataObserver {
public:
    void OnQuotesReset() { Applied(); }
    void OnQuotesChanged(const std::vector<int>&) { Applied(); }

    std::atomic<int> frames{0};
    std::atomic<double> lastAppliedAt{0};

private:
    void Applied()
    {
        lastAppliedAt = WallSeconds();
        ++frames;
    }
};

using Model = Core::ClientCore<TimingObserver>;

bool WaitForFrames(const TimingObserver& observer, int frames)
{
    for (int i = 0; i < 30000 && observer.frames < frames; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return observer.frames >= frames;
}

void Summarise(const char* what, std::vector<double> samples)
{
    if (samples.empty()) {
        std::printf("%s: no samples\n", what);
        return;
    }
    std::sort(samples.begin(), samples.end());
    double sum = 0;
    for (double sample : samples)
        sum += sample;
    std::printf("%s: %zu samples, median %.3f ms, mean %.3f ms, min %.3f ms, max %.3f ms\n", what, samples.size(),
                samples[samples.size() / 2] * 1000, sum / samples.size() * 1000, samples.front() * 1000,
                samples.back() * 1000);
}

// The control side: sends, waits for the client to apply, measures.
void Drive(MarketDataTesting::MarketDataStandin& standin, TimingObserver& observer, bool oneKibPolls,
           DWORD uiThread)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the on-connect frames settle
    std::vector<double> latencies;
    const int rounds = oneKibPolls ? 8 : 40;
    for (int round = 0; round < rounds; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(oneKibPolls ? 300 : 50)); // idle client
        const int before = observer.frames;
        Json::Value one;
        one["bytes"] = 1;
        const Json::Value sent = standin.Control("burst", one);
        if (!WaitForFrames(observer, before + 1))
            break;
        latencies.push_back(observer.lastAppliedAt - sent["sentAt"].asDouble());
    }
    Summarise("one quote frame, server write to model", latencies);

    if (!oneKibPolls) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int before = observer.frames;
        Json::Value burst;
        burst["bytes"] = 2 * 1024 * 1024;
        burst["wait"] = false;
        const Json::Value sent = standin.Control("burst", burst);
        const int frames = sent["frames"].asInt();
        if (WaitForFrames(observer, before + frames)) {
            std::printf("burst of %u bytes in %d frames, server write to last frame in the model: %.1f ms\n",
                        sent["bytes"].asUInt(), frames, (observer.lastAppliedAt - sent["sentAt"].asDouble()) * 1000);
        } else {
            std::printf("burst: not applied within 30 s\n");
        }
    }
    PostThreadMessageW(uiThread, WM_QUIT, 0, 0);
}

} // namespace

int main(int argc, char** argv)
{
    const bool oneKibPolls = argc > 1 && std::strcmp(argv[1], "--one-kib-polls") == 0;
    MarketDataTesting::MarketDataStandin standin;
    if (!standin.Running()) {
        std::printf("run under tests/standin/run_with.py --marketdata\n");
        return 1;
    }
    Json::Value quiet;
    quiet["pushes"] = false;
    standin.Control("config", quiet);

    TimingObserver observer;
    Model model;
    model.SetObserver(&observer);
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (oneKibPolls)
        model.Connection().SetReceiveLimit(pando::Socket::TCPSocket::kReceiveSize);
    else
        model.Connection().SetWakeTarget(reinterpret_cast<uintptr_t>(window), Controllers::WM_QUOTE_SOCKET);
    model.ConnectQuoteServer("127.0.0.1", standin.Port());
    if (!model.IsQuoteConnected()) {
        std::printf("no connection to the stand-in\n");
        return 1;
    }
    SetTimer(window, Controllers::ID_TIMER_QUOTE_PUMP, 1000, nullptr);
    std::printf("%s\n", oneKibPolls ? "polls of one 1 KiB receive, pump timer only"
                                    : "polls up to 256 KiB, woken by the socket");

    std::thread driver(Drive, std::ref(standin), std::ref(observer), oneKibPolls, GetCurrentThreadId());
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        model.Poll();
        DispatchMessageW(&msg);
    }
    driver.join();
    model.DisconnectQuoteServer();
    DestroyWindow(window);
    return 0;
}
