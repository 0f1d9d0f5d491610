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
//
// --native-sender measures the burst alone against a sender in this program
// (C++, a second thread on 127.0.0.1) instead of the stand-in: quote frames of
// the stand-in's size (command 2, 26 goods with Chinese names, about 4.9 KB)
// up to 2 MB, written in one go, so that the figure is the client's own.

#include <winsock2.h>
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
#include "core/MVECommand.h"
#include "tests/core/MVEBodyBuilder.h"
#include "tests/core/MVERecordWriter.h"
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

// The burst of the stand-in, built here: quote lists of 26 goods each.
std::string NativeBurst(size_t wanted, int& frames)
{
    MarketDataTesting::MVEBodyBuilder body;
    for (int i = 0; i < 26; ++i) {
        Core::QuoteRecord q;
        wchar_t code[16];
        std::swprintf(code, 16, L"%06d", 200001 + i);
        q.id = static_cast<uint32_t>(i + 1);
        q.code = code;
        q.name = std::wstring(L"清代青花缠枝莲纹瓶") + code;
        q.last = 10 + i;
        q.change = 0.12;
        q.prevClose = q.last - 0.12;
        q.open = q.high = q.low = q.last;
        q.totalVolume = 1000u + static_cast<uint32_t>(i);
        q.amount = q.totalVolume * q.last;
        MarketDataTesting::WriteBasicQuote(body, q);
    }
    std::string burst;
    frames = 0;
    while (burst.size() < wanted) {
        burst += MarketDataTesting::BuildFrame(static_cast<uint32_t>(Networking::MVECommand::QuoteList), body.Bytes(),
                                               {.sequence = static_cast<uint32_t>(frames + 1)});
        ++frames;
    }
    return burst;
}

// The native sender's side: writes the burst on the accepted connection and
// waits for the client to apply it.
void DriveNative(SOCKET peer, TimingObserver& observer, DWORD uiThread)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int frames = 0;
    const std::string burst = NativeBurst(2 * 1024 * 1024, frames);
    std::vector<double> samples;
    for (int round = 0; round < 5; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // idle client
        const int before = observer.frames;
        const double sentAt = WallSeconds();
        size_t sent = 0;
        while (sent < burst.size()) {
            const int n = send(peer, burst.data() + sent, static_cast<int>(burst.size() - sent), 0);
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
        }
        if (sent < burst.size() || !WaitForFrames(observer, before + frames)) {
            std::printf("native burst: not applied\n");
            break;
        }
        samples.push_back(observer.lastAppliedAt - sentAt);
    }
    std::printf("burst of %zu bytes in %d frames from the native sender, 5 rounds\n", burst.size(), frames);
    Summarise("native burst, write to last frame in the model", samples);
    PostThreadMessageW(uiThread, WM_QUIT, 0, 0);
}

int RunNative()
{
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::printf("no listening socket\n");
        return 1;
    }
    TimingObserver observer;
    Model model;
    model.SetObserver(&observer);
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    model.Connection().SetWakeTarget(reinterpret_cast<uintptr_t>(window), Controllers::WM_QUOTE_SOCKET);
    model.ConnectQuoteServer("127.0.0.1", ntohs(address.sin_port));
    SOCKET peer = accept(listener, nullptr, nullptr);
    if (!model.IsQuoteConnected() || peer == INVALID_SOCKET) {
        std::printf("no connection to the native sender\n");
        return 1;
    }
    SetTimer(window, Controllers::ID_TIMER_QUOTE_PUMP, 1000, nullptr);
    std::printf("polls up to 256 KiB, woken by the socket; native sender\n");
    std::thread driver(DriveNative, peer, std::ref(observer), GetCurrentThreadId());
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        model.Poll();
        DispatchMessageW(&msg);
    }
    driver.join();
    model.DisconnectQuoteServer();
    closesocket(peer);
    closesocket(listener);
    DestroyWindow(window);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--native-sender") == 0)
        return RunNative();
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
