// Feeds a stream of quote-list frames (commands 2 and 18, 2,000 records each,
// Chinese names) through the frame decoder into the market-data model in
// receives of 1,024 bytes, and again in receives of 64 KiB (what a poll takes
// of a burst), and prints the records per second next to the time of a plain
// copy of the same bytes.
//
// Usage: marketdata_benchmark [recording]
// A recording is a file of raw frames as received from the server; without
// one the program builds a synthetic recording of 20 frames.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/CMVEProtocol.h"
#include "core/ClientCore.h"
#include "core/MVECommand.h"
#include "core/MarketDataObserver.h"
#include "tests/core/MVEBodyBuilder.h"
#include "tests/core/MVERecordWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

// Turns one byte stream into model updates several times over and times that work against memcpy.
// The stream is either read from a file or built by packing sample quotes into frames. The same
// unchanged string goes to two decode runs, each with its own core and observer, so no rows or
// counts carry over from one receive size to the next. The observer adds up records while the
// clock runs, and the totals are read once it has stopped.
constexpr int kRecordsPerFrame = 2000;
constexpr int kFrames = 20;
constexpr int kPasses = 5;

// Counts the records each quote list merged.
class CountingObserver : public Core::NullMarketDataObserver {
public:
    // A reset brings no list of rows, so every row the model then holds is counted as merged.
    void OnQuotesReset() { records += static_cast<uint64_t>(core->QuoteCount()); }
    void OnQuotesChanged(const std::vector<int>& rows) { records += rows.size(); }

    // Not owned, and dereferenced without a check on a reset, so it must be set before the first
    // bytes are fed.
    Core::ClientCore<CountingObserver>* core = nullptr;
    uint64_t records = 0;
};

Core::QuoteRecord SampleQuote(int index, int frame)
{
    static const wchar_t* const kNames[] = {L"清代青花缠枝莲纹瓶", L"和田白玉籽料手镯", L"齐白石虾趣图", L"紫砂石瓢壶",
                                            L"寿山田黄石印章"};
    Core::QuoteRecord q;
    wchar_t code[16];
    std::swprintf(code, 16, L"%06d", 600000 + index);
    q.id = static_cast<uint32_t>(index);
    q.code = code;
    // Index 7 gives the third name followed by 600007. The five names repeat, and the code keeps
    // each full name distinct.
    q.name = std::wstring(kNames[index % 5]) + code;
    // The remainder is taken in integers: index 501 in frame 3 gives 10 + 1 + 0.03 = 11.03. The
    // frame term gives the same id a new price in each frame.
    const double price = 10 + index % 500 + frame * 0.01;
    q.last = price;
    q.change = 0.12;
    q.changePct = 1.2f;
    q.bid = price - 0.01;
    q.ask = price + 0.01;
    q.prevClose = price - 0.12;
    q.open = q.high = q.low = price;
    q.totalVolume = 1000u + static_cast<uint32_t>(frame);
    q.amount = q.totalVolume * price;
    for (int level = 0; level < 5; ++level) {
        // Level 0 equals the bid and ask above. At a price of 10 the bids run from 9.99 down to
        // 9.95 and the asks from 10.01 up to 10.05.
        q.bidPrice[level] = price - 0.01 * (level + 1);
        q.askPrice[level] = price + 0.01 * (level + 1);
        q.bidVolume[level] = q.askVolume[level] = 100u + static_cast<uint32_t>(level);
    }
    q.limitUp = price * 1.1;
    q.limitDown = price * 0.9;
    return q;
}

std::string SyntheticRecording()
{
    std::string stream;
    for (int frame = 0; frame < kFrames; ++frame) {
        // Even frames are basic and odd ones carry depth, ten of each. All of them reuse ids 0 to
        // 1999, so later frames address the same quotes again.
        const bool depth = frame % 2 == 1;
        MarketDataTesting::MVEBodyBuilder body;
        for (int i = 0; i < kRecordsPerFrame; ++i) {
            if (depth)
                MarketDataTesting::WriteDepthQuote(body, SampleQuote(i, frame), 2);
            else
                MarketDataTesting::WriteBasicQuote(body, SampleQuote(i, frame));
        }
        const auto command = depth ? Networking::MVECommand::DepthQuoteListV2 : Networking::MVECommand::QuoteList;
        stream += MarketDataTesting::BuildFrame(static_cast<uint32_t>(command), body.Bytes(),
                                                {.sequence = static_cast<uint32_t>(frame + 1)});
    }
    return stream;
}

double Seconds(Clock::duration elapsed)
{
    return std::chrono::duration<double>(elapsed).count();
}

// Feeds the stream `kPasses` times through a fresh model in receives of
// `chunk` bytes; answers the seconds taken.
double DecodeSeconds(const std::string& stream, size_t chunk, uint64_t& records, int& rows)
{
    // Declared before the core, so it is destroyed after the core that was given its address.
    CountingObserver observer;
    Core::ClientCore<CountingObserver> core;
    observer.core = &core;
    core.SetObserver(&observer);
    core.QuoteSocket().PushHandler(core.NewConnectionHandler());

    const Clock::time_point decodeStart = Clock::now();
    // The core lives through all passes, so from the second pass on the stream meets rows that are
    // already held.
    for (int pass = 0; pass < kPasses; ++pass) {
        for (size_t at = 0; at < stream.size(); at += chunk) {
            // The last receive takes what is left: 2,500 bytes in chunks of 1,024 go as 1,024,
            // 1,024 and 452. Cuts ignore frame boundaries, so a frame can span several calls.
            const size_t count = std::min(chunk, stream.size() - at);
            Networking::CMVEProtocol::OnReceive(core.QuoteSocket(), stream.data() + at, count);
        }
    }
    const double seconds = Seconds(Clock::now() - decodeStart);
    records = observer.records;
    rows = core.QuoteCount();
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    std::string stream;
    if (argc > 1) {
        std::ifstream file(argv[1], std::ios::binary);
        // A file that could not be opened yields no characters, so it ends in the same error as an
        // empty one.
        stream.assign(std::istreambuf_iterator<char>(file), {});
        if (stream.empty()) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 1;
        }
    } else {
        stream = SyntheticRecording();
    }
    const size_t chunk = pando::Socket::TCPSocket::kReceiveSize;
    uint64_t records = 0;
    int rows = 0;
    const double decodeSeconds = DecodeSeconds(stream, chunk, records, rows);
    uint64_t largeRecords = 0;
    int largeRows = 0;
    const double largeSeconds = DecodeSeconds(stream, pando::Socket::TCPSocket::kLargestReceive, largeRecords, largeRows);

    // The vector is zero-filled here, before the clock starts, which keeps allocation and first
    // touch of its memory out of the copy time.
    std::vector<char> target(stream.size());
    const Clock::time_point copyStart = Clock::now();
    for (int pass = 0; pass < kPasses; ++pass) {
        for (size_t at = 0; at < stream.size(); at += chunk)
            std::memcpy(target.data() + at, stream.data() + at, std::min(chunk, stream.size() - at));
    }
    const double copySeconds = Seconds(Clock::now() - copyStart);
    // Reading one byte in every 4,096 makes the copy's result used, so the compiler cannot drop
    // the memcpy calls.
    unsigned checksum = 0;
    for (size_t at = 0; at < target.size(); at += 4096)
        checksum += static_cast<unsigned char>(target[at]);

    const double megabytes = double(stream.size()) * kPasses / (1024.0 * 1024.0);
    std::printf("stream: %zu bytes, %d passes, %llu records merged, %d rows\n", stream.size(), kPasses,
                static_cast<unsigned long long>(records), rows);
    // Records are summed over all passes: the synthetic stream gives 2,000 x 20 x 5 = 200,000 if
    // each record is reported once.
    std::printf("decode into model: %.3f s, %.0f records/s, %.1f MiB/s\n", decodeSeconds,
                double(records) / decodeSeconds, megabytes / decodeSeconds);
    std::printf("  in receives of 64 KiB (as a poll takes a burst): %.3f s, %.1f MiB/s (%llu records)\n",
                largeSeconds, megabytes / largeSeconds, static_cast<unsigned long long>(largeRecords));
    std::printf("plain copy:        %.6f s, %.1f MiB/s (checksum %u)\n", copySeconds, megabytes / copySeconds,
                checksum);
    std::printf("decode / copy time: %.0f\n", decodeSeconds / copySeconds);
    return 0;
}
