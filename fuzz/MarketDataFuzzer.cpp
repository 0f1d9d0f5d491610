// libFuzzer target: arbitrary bytes through the market-data frame decoder and
// every frame handler into the model, in receives of a size the input picks,
// then the series operations nobody calls in normal use. The observer checks
// at every notification what must hold whatever the server sent.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/CMVEProtocol.h"
#include "core/ClientCore.h"
#include "core/MarketDataObserver.h"
#include "foundation/BaseSocket.h"
#include "foundation/Clock.h"
#include "fuzz/MarketDataFuzzInput.h"

namespace {

using namespace MarketDataFuzzing;

// Far more than any input of the fuzzer's length can make.
constexpr size_t kMaxBars = 2'000'000;

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void CheckCommodity(const Core::CommodityData& commodity)
{
    Require(commodity.bars.size() <= kMaxBars);
    for (const auto& [key, bar] : commodity.bars)
        Require(bar.time == key);
    for (const Core::MinutePoint& point : commodity.minutes)
        Require(point.time >= 0 && point.time < 86400);
}

class CheckingObserver : public Core::NullMarketDataObserver {
public:
    void OnCommodityDataUpdated(Core::CommodityData& commodity, ChartUpdateKind) { CheckCommodity(commodity); }
    void OnCommodityDataReset(Core::CommodityData& commodity, ChartUpdateKind) { CheckCommodity(commodity); }
    void OnCommodityQuoteUpdated(Core::CommodityData& commodity) { CheckCommodity(commodity); }
};

using Model = Core::ClientCore<CheckingObserver>;

void Receive(Model& core, const uint8_t* bytes, size_t count)
{
    try {
        Networking::CMVEProtocol::OnReceive(core.QuoteSocket(), reinterpret_cast<const char*>(bytes), count);
    } catch (const pando::Socket::BaseSocket::Exception&) {
        // A frame too large for the stream: the connection would be
        // dropped and opened again with an empty input buffer.
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pando::Utility::PinMilliseconds(1'000'000);
    pando::Utility::PinCurrentTime(kNow);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kHeaderSize)
        return 0;
    const uint32_t period = kPeriods[data[0] % kPeriodCount];
    const size_t chunk = data[1] == 0 ? size : data[1];

    CheckingObserver observer;
    Model core;
    core.SetObserver(&observer);
    core.QuoteSocket().PushHandler(core.NewConnectionHandler());
    core.SetServerTime(kNow);
    core.currentCommodity.code = L"A1";
    core.currentCommodity.SetBarPeriod(static_cast<int>(period));

    for (size_t at = kHeaderSize; at < size; at += chunk)
        Receive(core, data + at, std::min(chunk, size - at));

    Core::CommodityData& commodity = core.currentCommodity;
    commodity.FillMissingBars();
    CheckCommodity(commodity);
    commodity.PadMinutes();
    CheckCommodity(commodity);
    commodity.RebuildMinutes();
    commodity.RebuildBars(static_cast<int>(period));
    CheckCommodity(commodity);
    return 0;
}
