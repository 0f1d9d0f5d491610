/*
 * Writes the rows of the price list, picks a default price, steps prices and quantities, and reads
 * prices back out of displayed texts. SteppedPrice works in whole cents on a grid of ticks counted
 * from the previous close, the base ValidateOrderEntry also uses, so a price it moves lands on a
 * tick. PriceListItems and PriceOfListItem depend on each other through the colon that Row writes
 * after the label. Nothing here keeps state.
 */
#include "trade/OrderFormRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>

#include "trade/OrderEntryCheck.h"
#include "trade/OrderTextFormat.h"

namespace Views::Trade {

namespace {

constexpr const wchar_t* kLevelNames[5] = {L"一", L"二", L"三", L"四", L"五"};

std::wstring Row(const std::wstring& label, double price)
{
    return label + L": " + MoneyText(price);
}

void AddBookRows(const Core::OrderBook& book, std::vector<std::wstring>& rows)
{
    // Asks run from the fifth down to the first, which puts the best ask right above the best bid.
    for (int level = 5; level >= 1; --level)
        rows.push_back(Row(std::wstring(L"卖") + kLevelNames[level - 1] + L"价", book.price[level - 1]));
    // Bids follow the five asks in the array, so level 1 is index 5.
    for (int level = 1; level <= 5; ++level)
        rows.push_back(Row(std::wstring(L"买") + kLevelNames[level - 1] + L"价", book.price[4 + level]));
}

bool WithinLimits(double price, const Core::CommodityDetail& detail)
{
    return price >= detail.limitDown - kPriceTolerance && price <= detail.limitUp + kPriceTolerance;
}

// Takes cents and returns the price: 1234 becomes 12.34.
double ToCents(int64_t cents)
{
    return static_cast<double>(cents) / 100;
}

// Prices in cents: the previous close and the tick the order check tests
// a price against.
struct TickGrid {
    int64_t base = 0;
    // Stays at least 1, because the grid arithmetic divides by it.
    int64_t tick = 1;
};

// Measured in cents: a limit that comes to 1099.9999999 still counts as 1100 when rounded down.
constexpr double kCentSlack = 1e-3;

TickGrid TickGridOf(const Core::CommodityDetail& detail)
{
    TickGrid grid;
    grid.base = std::llround(detail.prevClose * 100);
    // Without a usable tick the grid keeps its step of one cent.
    if (detail.tickSize() > kPriceTolerance)
        grid.tick = std::max<int64_t>(1, std::llround(detail.tickSize() * 100));
    return grid;
}

// Integer division truncates towards zero, which is wrong for prices below the base: -7 / 5 gives
// -1, while the floor is -2. The divisor must not be 0.
int64_t FloorDiv(int64_t dividend, int64_t divisor)
{
    int64_t quotient = dividend / divisor;
    if (dividend % divisor != 0 && (dividend < 0) != (divisor < 0))
        --quotient;
    return quotient;
}

int64_t CeilDiv(int64_t dividend, int64_t divisor)
{
    // Mirrors the floor: for 7 and 5, FloorDiv(-7, 5) is -2, so the result is 2.
    return -FloorDiv(-dividend, divisor);
}

std::optional<double> ReadNumber(const std::wstring& text)
{
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    // wcstod skips leading white space and ignores what follows the number; only text that does
    // not start with a number gives no value.
    const double value = std::wcstod(begin, &end);
    if (end == begin)
        return std::nullopt;
    return value;
}

}  // namespace

std::vector<std::wstring> PriceListItems(OrderSide side, const Core::OrderBook& book,
                                         const Core::CommodityDetail& detail)
{
    std::vector<std::wstring> rows;
    if (side == OrderSide::Sell)
        rows.push_back(Row(L"最新价", detail.last));
    AddBookRows(book, rows);
    if (side == OrderSide::Buy)
        rows.push_back(Row(L"最新价", detail.last));
    rows.push_back(Row(L"涨停价", detail.limitUp));
    rows.push_back(Row(L"跌停价", detail.limitDown));
    rows.push_back(Row(L"今开价", detail.open));
    rows.push_back(Row(L"昨收价", detail.prevClose));
    rows.push_back(Row(L"最高价", detail.high));
    rows.push_back(Row(L"最低价", detail.low));
    return rows;
}

double DefaultOrderPrice(double bestOtherSide, const Core::CommodityDetail& detail)
{
    // The first candidate within the limits wins. An empty other side with price 0 drops out once
    // the lower limit is above 0, and the last price is tried next.
    for (double candidate : {bestOtherSide, detail.last, detail.prevClose}) {
        if (WithinLimits(candidate, detail))
            return candidate;
    }
    return 0;
}

double PriceArrowStep(double open)
{
    // One cent for each full 10 of the opening price, at least one: 123.45 gives 0.12, 8.00 gives
    // 0.01.
    return std::max(0.01, std::floor(open / 10) / 100);
}

double SteppedPrice(double price, PriceDirection direction, double step, const Core::CommodityDetail& detail,
                    double limitUp, double limitDown)
{
    const bool up = direction == PriceDirection::Up;
    const TickGrid grid = TickGridOf(detail);
    const int64_t cents = std::llround(price * 100);
    // Floored, so an off-grid price belongs to the tick below it, on either side of the base.
    const int64_t ticks = FloorDiv(cents - grid.base, grid.tick);
    const bool onGrid = grid.base + ticks * grid.tick == cents;
    // The step is rounded up to whole ticks: 0.12 with a tick of 0.05 becomes 3 ticks.
    const int64_t stepTicks = std::max<int64_t>(1, CeilDiv(std::llround(step * 100), grid.tick));
    int64_t target = 0;
    // An off-grid price first moves to the neighbouring tick, whatever the step. With base 10.00
    // and tick 0.05, 10.12 goes up to 10.15 or down to 10.10, while 10.10 with a step of 3 ticks
    // goes up to 10.25.
    if (up)
        target = onGrid ? ticks + stepTicks : ticks + 1;
    else
        target = onGrid ? ticks - stepTicks : ticks;
    // The grid prices within the limits; a limit a hair off a cent counts
    // as that cent.
    const int64_t highest = FloorDiv(static_cast<int64_t>(std::floor(limitUp * 100 + kCentSlack)) - grid.base, grid.tick);
    // Rounded inwards, so the lowest tick is not below the limit: 9.02 with base 10.00 and tick
    // 0.05 gives -19, which is 9.05.
    const int64_t lowest = CeilDiv(static_cast<int64_t>(std::ceil(limitDown * 100 - kCentSlack)) - grid.base, grid.tick);
    // No tick lies between the limits; std::clamp also requires ordered bounds.
    if (lowest > highest)
        return price;
    target = std::clamp(target, lowest, highest);
    const int64_t result = grid.base + target * grid.tick;
    // Clamping can pull against the arrow: at 12.00 with an upper limit of 11.00, Up would lower
    // the price, so it stays. Down does move it to 11.00.
    if ((up && result < cents) || (!up && result > cents))
        return price;
    return ToCents(result);
}

double PanelSteppedPrice(double price, int delta, const Core::CommodityDetail& detail, double limitUp,
                         double limitDown)
{
    if (delta == 0)
        return price;
    // A negative delta raises the price, as it raises the quantity in SteppedQuantity.
    const PriceDirection direction = delta < 0 ? PriceDirection::Up : PriceDirection::Down;
    return SteppedPrice(price, direction, PriceArrowStep(detail.open), detail, limitUp, limitDown);
}

int SteppedQuantity(int quantity, int delta, int limit)
{
    if (delta > 0)
        --quantity;
    else if (delta < 0)
        ++quantity;
    if (quantity <= 0)
        quantity = 1;
    // Applied after the minimum of 1, so the limit prevails: a limit of 0 or less gives 0.
    if (limit < quantity)
        quantity = std::max(limit, 0);
    return quantity;
}

double PriceOfListItem(const std::wstring& item)
{
    const size_t colon = item.find(L':');
    if (colon == std::wstring::npos)
        return 0;
    std::wstring number = item.substr(colon + 1);
    const size_t next = number.find(L':');
    // Only the part between the first and second colon is read.
    if (next != std::wstring::npos)
        number.erase(next);
    // An unreadable row gives 0, which the caller cannot tell from a price of 0.
    return ReadNumber(number).value_or(0);
}

std::optional<double> PriceOfBookText(const std::wstring& text)
{
    // The dash that OrderBookView writes for a level without a price.
    if (text == L"-")
        return std::nullopt;
    std::wstring number = text;
    const size_t blank = number.find(L' ');
    // Drops a leading label: "最新 12.34" leaves "12.34", while a bare price has no blank and is
    // read whole.
    if (blank != std::wstring::npos)
        number.erase(0, blank + 1);
    if (number.empty())
        return std::nullopt;
    return ReadNumber(number);
}

}  // namespace Views::Trade
