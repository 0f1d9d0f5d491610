/*
 * Turns prices, volumes, order books and trades into finished strings paired with colours from the
 * shared colour table. Numbers pass through one printf-style helper, while colours follow either
 * the sign of a value or its distance from the previous close. The way back is here too: a
 * control's id decides between buying and selling, and the text it shows is parsed into the price
 * of a quick order. The functions keep no state of their own, so they need no order of calls.
 */
#include "views/info/InfoPanelTexts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ui/CColorTable.h"
#include "views/info/InfoPanelIds.h"

namespace Views::InfoPanel {

namespace {

constexpr double kTolerance = 0.00001;

template <class... Args>
std::wstring Formatted(const char* format, Args... args)
{
    // snprintf stops at 63 characters plus the terminator, so a huge double loses its tail instead
    // of overrunning. The copy widens char by char, which suits ASCII only; callers append 万 and
    // the arrows as wide text.
    char text[64];
    std::snprintf(text, sizeof text, format, args...);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// Has no tolerance, unlike PriceColor: 0.000001 is already a rise here. NaN fails the test and
// takes the fall colour.
uint32_t SignColor(double value)
{
    return value > 0 ? RiseColor() : FallColor();
}

}  // namespace

uint32_t RiseColor() { return Utils::CColorTable::Color(5); }
uint32_t FallColor() { return Utils::CColorTable::Color(6); }
uint32_t FlatColor() { return Utils::CColorTable::Color(11); }
uint32_t GreyColor() { return Utils::CColorTable::Color(12); }

uint32_t PriceColor(double price, double reference)
{
    const double difference = price - reference;
    if (difference > kTolerance)
        return RiseColor();
    if (difference < -kTolerance)
        return FallColor();
    return FlatColor();
}

ColoredText PriceField(double price, double previousClose)
{
    // The negated test sends NaN to the dash as well.
    if (!(price > kTolerance))
        return {L"-", GreyColor()};
    return {Formatted("%.02f", price), PriceColor(price, previousClose)};
}

ColoredText ChangeField(double change)
{
    return {Formatted("%.02f", change), SignColor(change)};
}

ColoredText ChangeRatioField(double ratio)
{
    return {Formatted("%.02f%%", ratio * 100), SignColor(ratio)};
}

std::wstring AmountText(double amount)
{
    // Exactly 10000 still prints in full; 12345 becomes 1.23万.
    if (amount > 10000)
        return TenThousandsText(amount);
    return Formatted("%.0f", amount);
}

std::wstring TenThousandsText(double value)
{
    return Formatted("%.02f", value / 10000) + L"万";
}

std::wstring PercentText(double percent)
{
    return Formatted("%.02f%%", percent);
}

std::wstring LimitText(double masterListLimit, double detailLimit)
{
    const double limit = masterListLimit > kTolerance ? masterListLimit : detailLimit;
    return limit > kTolerance ? Formatted("%.02f", limit) : L"-";
}

std::wstring BookVolumeText(uint32_t volume)
{
    return volume == 0 ? L"-" : Formatted("%u", volume);
}

BookBalance BalanceOf(const Core::OrderBook& book)
{
    uint64_t asks = 0;
    uint64_t bids = 0;
    for (int level = 0; level < 5; ++level) {
        // Entries 0 to 4 of the book count as asks, 5 to 9 as bids.
        asks += book.volume[level];
        bids += book.volume[level + 5];
    }
    const uint64_t total = asks + bids;
    // The sums are unsigned, so the smaller is taken from the larger; the colour alone tells which
    // side leads.
    const uint64_t difference = bids > asks ? bids - asks : asks - bids;
    // An empty book would divide by zero and reads 0.00% instead. Bids of 300 against asks of 100
    // give 200 * 100 / 400, or 50.00%.
    const float ratio = total == 0 ? 0.0f : static_cast<float>(difference) * 100.0f / static_cast<float>(total);
    const uint32_t color = bids > asks ? RiseColor() : FallColor();
    return {{Formatted("%.02f%%", static_cast<double>(ratio)), color},
            {Formatted("%llu", static_cast<unsigned long long>(difference)), color}};
}

std::wstring TimeOfDayText(int secondOfDay)
{
    // 45296 gives 12:34:56.
    return Formatted("%02d:%02d:%02d", secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
}

TradeRowTexts TradeRow(const PanelTrade& trade, const PanelTrade* older, double previousClose)
{
    TradeRowTexts row;
    row.time = {TimeOfDayText(trade.secondOfDay), GreyColor()};
    // The oldest trade and an unchanged price keep this blank, so each price text ends in one mark
    // character.
    std::wstring mark = L"\u3000";
    if (older && std::fabs(trade.price - older->price) > kTolerance)
        mark = trade.price > older->price ? L"\u25B2" : L"\u25BC";
    row.price = {Formatted("%.02f", trade.price) + mark, PriceColor(trade.price, previousClose)};
    row.volume = {Formatted("%u", trade.volume), RiseColor()};
    return row;
}

bool IsSellSidePrice(int id)
{
    // Relies on the five ask ids being consecutive.
    return (id >= IDC_INFO_ASK_PRICE_5 && id < IDC_INFO_ASK_PRICE_5 + 5) || id == IDC_INFO_LAST ||
           id == IDC_INFO_HIGH || id == IDC_INFO_LIMIT_UP;
}

bool IsBuySidePrice(int id)
{
    return (id >= IDC_INFO_BID_PRICE_1 && id < IDC_INFO_BID_PRICE_1 + 5) || id == IDC_INFO_LOW ||
           id == IDC_INFO_OPEN || id == IDC_INFO_LIMIT_DOWN;
}

std::optional<QuickOrderRequest> QuickOrderFor(int controlId, const std::wstring& text)
{
    const bool buy = IsSellSidePrice(controlId);
    if (!buy && !IsBuySidePrice(controlId))
        return std::nullopt;
    if (text.empty() || text == L"-")
        return std::nullopt;
    std::string narrow;
    // An arrow or other non-ASCII character becomes '?', where strtod stops, so "12.30▲" still
    // yields 12.30.
    for (wchar_t c : text)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    char* end = nullptr;
    const double price = std::strtod(narrow.c_str(), &end);
    // An unmoved end pointer means no number was read; strtod also accepts "inf" and "nan", which
    // the second test rejects.
    if (end == narrow.c_str() || !std::isfinite(price))
        return std::nullopt;
    return QuickOrderRequest{buy, price};
}

}  // namespace Views::InfoPanel
