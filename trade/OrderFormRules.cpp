#include "trade/OrderFormRules.h"

#include <algorithm>
#include <cmath>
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
    for (int level = 5; level >= 1; --level)
        rows.push_back(Row(std::wstring(L"卖") + kLevelNames[level - 1] + L"价", book.price[level - 1]));
    for (int level = 1; level <= 5; ++level)
        rows.push_back(Row(std::wstring(L"买") + kLevelNames[level - 1] + L"价", book.price[4 + level]));
}

bool WithinLimits(double price, const Core::CommodityDetail& detail)
{
    return price >= detail.limitDown - kPriceTolerance && price <= detail.limitUp + kPriceTolerance;
}

double ToCents(int64_t cents)
{
    return static_cast<double>(cents) / 100;
}

std::optional<double> ReadNumber(const std::wstring& text)
{
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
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
    for (double candidate : {bestOtherSide, detail.last, detail.prevClose}) {
        if (WithinLimits(candidate, detail))
            return candidate;
    }
    return 0;
}

double PriceArrowStep(double open)
{
    return std::max(0.01, std::floor(open / 10) / 100);
}

double SteppedPrice(double price, int delta, const Core::CommodityDetail& detail, double limitUp, double limitDown)
{
    const int64_t tick = std::llround(detail.tickSize() * 100);
    if (detail.tickSize() > kPriceTolerance && tick > 0) {
        const int64_t open = std::llround(detail.open * 100);
        const int64_t distance = std::llround(price * 100) - open;
        int64_t ticks = distance / tick;
        if (distance % tick != 0 && distance < 0)
            --ticks;
        price = ToCents(open + ticks * tick);
    }
    const double step = PriceArrowStep(detail.open);
    if (delta > 0)
        price -= step;
    else if (delta < 0)
        price += step;
    if (limitDown > price)
        price = limitDown;
    if (price > limitUp)
        price = limitUp;
    return ToCents(std::llround(price * 100));
}

int SteppedQuantity(int quantity, int delta, int limit)
{
    if (delta > 0)
        --quantity;
    else if (delta < 0)
        ++quantity;
    if (quantity <= 0)
        quantity = 1;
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
    if (next != std::wstring::npos)
        number.erase(next);
    return ReadNumber(number).value_or(0);
}

std::optional<double> PriceOfBookText(const std::wstring& text)
{
    if (text == L"-")
        return std::nullopt;
    std::wstring number = text;
    const size_t blank = number.find(L' ');
    if (blank != std::wstring::npos)
        number.erase(0, blank + 1);
    if (number.empty())
        return std::nullopt;
    return ReadNumber(number);
}

}  // namespace Views::Trade
