/*
 * Builds everything the order-book box shows as plain values, either from a book and its
 * commodity's detail or as an empty box. Prices take their colour from PriceColourAgainst,
 * compared with the previous close, while the change ratio is compared with 0. Prices and volumes
 * share one index: 0 to 4 are asks, 5 to 9 bids.
 */
#include "trade/OrderBookTexts.h"

#include <cmath>

#include "trade/OrderEntryCheck.h"
#include "trade/OrderTextFormat.h"
#include "ui/CColorTable.h"

namespace Views::Trade {

namespace {

constexpr uint32_t kRise = Utils::CColorTable::colors[5];
constexpr uint32_t kFall = Utils::CColorTable::colors[7];
constexpr uint32_t kEven = Utils::CColorTable::colors[8];
constexpr uint32_t kNoPrice = Utils::CColorTable::colors[12];

BookCell ChangeRatioCell(double last, double prevClose)
{
    // A previous close of about 0 cannot be divided by, so no ratio is shown.
    if (std::fabs(prevClose) < kPriceTolerance)
        return {L"涨幅 --", kEven};
    // In percent: 12.50 against 10.00 gives 25.
    const double ratio = (last - prevClose) * 100 / prevClose;
    return {L"涨幅 " + MoneyText(ratio) + L"%", PriceColourAgainst(ratio, 0)};
}

}  // namespace

uint32_t PriceColourAgainst(double value, double reference)
{
    // Differences up to the tolerance count as equal, so rounding noise does not colour a price.
    const double difference = value - reference;
    if (difference > kPriceTolerance)
        return kRise;
    if (difference < -kPriceTolerance)
        return kFall;
    return kEven;
}

OrderBookView OrderBookView::Of(const Core::OrderBook& book, const Core::CommodityDetail& detail)
{
    OrderBookView view;
    for (int level = 0; level < 10; ++level) {
        const double price = book.price[level];
        // A price of 0 or below means an empty level. The volume is judged on its own below, so
        // one cell may hold a dash while the other holds a figure.
        view.prices[level] = price > kPriceTolerance ? BookCell{MoneyText(price), PriceColourAgainst(price, detail.prevClose)}
                                                     : BookCell{L"-", kNoPrice};
        view.volumes[level] = book.volume[level] >= 1 ? std::to_wstring(book.volume[level]) : L"-";
    }
    // The best prices are kept as raw numbers: an empty level leaves its 0 here while its cell
    // shows "-".
    view.bestAsk = book.price[0];
    view.bestBid = book.price[5];
    view.last = {L"最新 " + MoneyText(detail.last), PriceColourAgainst(detail.last, detail.prevClose)};
    view.changeRatio = ChangeRatioCell(detail.last, detail.prevClose);
    view.limitUp = L"涨停 " + MoneyText(detail.limitUp);
    view.limitDown = L"跌停 " + MoneyText(detail.limitDown);
    return view;
}

OrderBookView OrderBookView::Empty()
{
    // bestBid and bestAsk keep their default 0.
    OrderBookView view;
    for (int level = 0; level < 10; ++level) {
        view.prices[level] = {L"-", kNoPrice};
        view.volumes[level] = L"-";
    }
    view.last = {L"最新 " + MoneyText(0), kEven};
    view.changeRatio = {L"涨幅 " + MoneyText(0) + L"%", kEven};
    view.limitUp = L"涨停 " + MoneyText(0);
    view.limitDown = L"跌停 " + MoneyText(0);
    return view;
}

}  // namespace Views::Trade
