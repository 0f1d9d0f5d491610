/*
 * Copies the model's facts into a snapshot, runs an order form through a fixed sequence of tests
 * against it, and computes purchasable quantities and remaining funds. ValidateOrderEntry reads
 * only its arguments, so the caller must take the snapshot with the form's own code shortly before
 * the check. The sequence decides which message appears when several tests would fail, and later
 * tests rely on earlier ones.
 */
#include "trade/OrderEntryCheck.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/MarketDataModel.h"
#include "core/TradingCalendar.h"
#include "trade/OrderTextFormat.h"

namespace Views::Trade {

namespace {

OrderEntryVerdict Refuse(std::wstring message)
{
    return {OrderEntryVerdict::Outcome::Refused, std::move(message)};
}

// Rounds instead of truncating: 0.29 * 100 is slightly below 29 and would otherwise lose a cent.
int64_t Cents(double value)
{
    return std::llround(value * 100);
}

}  // namespace

OrderMarketFacts OrderMarketFacts::Of(const Core::MarketDataModel& model, const std::wstring& code)
{
    OrderMarketFacts facts;
    facts.serverSeconds = model.GetServerTime();
    facts.sessions = model.tradingSessions;
    facts.closedDates = model.closedDates;
    // This concerns the form's code, whereas the fields below describe the model's current
    // commodity, which may be another one.
    facts.codeListed = model.FindCommodity(code) != nullptr;
    facts.currentCode = model.currentCommodity.code;
    facts.detailArrived = model.currentCommodity.GetLastUpdate("exchangeInfo") > 0;
    facts.detail = model.currentCommodity.detail;
    return facts;
}

bool IsOnTickGrid(double price, double base, double tick)
{
    const int64_t tickCents = Cents(tick);
    // A tick that rounds to 0 cents would make the remainder below divide by zero.
    if (tickCents <= 0)
        return true;
    // With base 10.00 and tick 0.05, 10.15 lies 15 cents away and passes; 10.12 leaves a remainder
    // of 2 and fails.
    return std::llabs(Cents(price) - Cents(base)) % tickCents == 0;
}

OrderEntryVerdict ValidateOrderEntry(OrderEntryVariant variant, const OrderEntryForm& form,
                                     const OrderMarketFacts& market)
{
    // Comes first because the other fields mean nothing when one did not read.
    if (!form.read)
        return {OrderEntryVerdict::Outcome::Unread, {}};
    if (!Core::IsTradingTime(market.sessions, market.closedDates, market.serverSeconds))
        return Refuse(L"非交易时间不能交易");
    // The limits are the form's copies, those the user saw; the tolerance lets a price equal to a
    // limit pass despite rounding.
    if (form.price > form.limitUp + kPriceTolerance)
        return Refuse(L"委托价格不能高于涨停价");
    if (form.price < form.limitDown - kPriceTolerance)
        return Refuse(L"委托价格不能低于跌停价");
    // Still needed after the limit tests: while both limits are 0, a price of 0 passes them.
    if (std::fabs(form.price) < kPriceTolerance)
        return Refuse(L"委托价格无效");
    if (form.quantity < 1 || form.quantity > form.quantityLimit)
        return Refuse(L"委托交易量无效");
    if (variant != OrderEntryVariant::Quick && !market.codeListed)
        return Refuse(L"藏品不存在");
    // The limits and the quantity limit tested above belong to the code the
    // form shows: an order for another code in the box must not go out.
    if (form.code != form.shownCode)
        return Refuse(L"数据错误，请重试");
    // A default verdict has the outcome Passed.
    if (variant == OrderEntryVariant::Listing)
        return {};
    // Until the exchange information of a newly requested code arrives the
    // model's detail is zeroed: its rules cannot be checked yet.
    if (market.currentCode != form.code || !market.detailArrived)
        return Refuse(L"数据错误，请重试");
    const Core::CommodityDetail& detail = market.detail;
    // The quantity is at least 1 here, so the conversion to unsigned cannot wrap.
    const auto quantity = static_cast<uint32_t>(form.quantity);
    // A maximum of 0 means that there is none.
    if (detail.maxOrderQuantity() != 0 && quantity > detail.maxOrderQuantity())
        return Refuse(FormatOrderText(L"委托交易量不能超过%d", static_cast<int>(detail.maxOrderQuantity())));
    if (quantity < detail.minOrderQuantity())
        return Refuse(FormatOrderText(L"委托交易量不能低于%d", static_cast<int>(detail.minOrderQuantity())));
    if (!IsOnTickGrid(form.price, detail.prevClose, detail.tickSize()))
        return Refuse(FormatOrderText(L"委托价格必须为最小变动范围%.02f的整数倍", detail.tickSize()));
    return {};
}

int PurchasableQuantity(double funds, double price, double feeRate)
{
    // Written as a negation so that NaN is refused too.
    if (!(price > 0))
        return 0;
    // A relative margin: an absolute one vanishes beside large quantities.
    constexpr double kRoundingMargin = 1e-12;
    // feeRate is a fraction here, not a percentage: funds of 1000 at 10.00 with 0.02 give 1000 /
    // 10.2 = 98.04, so 98.
    const double quantity = funds / (price * (1 + feeRate)) * (1 + kRoundingMargin);
    if (!(quantity >= 1))
        return 0;
    constexpr int kLargest = std::numeric_limits<int>::max();
    // Capped before the cast, which is undefined for values beyond int.
    if (quantity >= static_cast<double>(kLargest))
        return kLargest;
    return static_cast<int>(quantity);
}

double FundsAfterOrder(double funds, int quantity, double price)
{
    // Whole cents avoid drift: 100.00 less 3 at 9.99 is 10000 - 2997 = 7003, so 70.03. The product
    // is 64 bits wide, no fee is taken off, and the result may be negative.
    return static_cast<double>(Cents(funds) - static_cast<int64_t>(quantity) * Cents(price)) / 100;
}

}  // namespace Views::Trade
