/*
 * Works out the largest quantity the funds can pay, checks purchase and delivery applications,
 * counts batch replies and formats grid rows. PurchaseMaximumText and CheckPurchaseApplication
 * both rest on FundsPay, so at the same price and funds a maximum above 0 is not refused for lack
 * of funds; a change to the cost formula must reach both FundsPay and the quotient in
 * LargestPaidQuantity. The checks return a literal message, or null to accept. Only AllotmentBatch
 * holds state, and its Start must come before the replies are counted.
 */
#include "trade/NewListingRules.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <iterator>

namespace Views::Trade {
namespace {

constexpr double kSmallestPrice = 0.00001;

std::wstring Decimal(long long value)
{
    return std::to_wstring(value);
}

std::wstring Money(double value)
{
    wchar_t text[64] = {};
    std::swprintf(text, std::size(text), L"%.02f", value);
    return text;
}

std::wstring BoundText(int bound)
{
    return bound < 1 ? std::wstring(L"不限") : Decimal(bound);
}

// Converting NaN or an out-of-range double to int is undefined, so those cases are settled first.
// A price shown as 0.00 makes the caller's quotient infinite, or NaN when the funds are 0 as well.
int SaturatedInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// The ratio is a percentage: 2 gives 1.02.
double CostFactor(double feeRatio)
{
    return feeRatio / 100.0 + 1.0;
}

// A money figure in whole cents as its label shows it ("%.2f"), which is
// what the application check reads back.
double ShownCents(double value)
{
    // Infinity and NaN have no cents to round and pass through to the comparisons.
    if (!std::isfinite(value))
        return value;
    // Wide enough for the largest double, which prints 309 digits before the point.
    wchar_t text[400] = {};
    std::swprintf(text, std::size(text), L"%.2f", value);
    // Rounding removes the error of the product: 1.15 * 100 comes out just below 115.
    return std::round(std::wcstod(text, nullptr) * 100.0);
}

// Whether the funds pay the quantity at the price with the fee on top, in
// cents: price and funds in whole cents, the fee's fractions of a cent
// counted. The margin only absorbs the rounding of the fee's product.
bool FundsPay(double price, double feeRatio, int quantity, double funds)
{
    constexpr double kRoundingMargin = 1e-12;
    // At 10.00 with a ratio of 2, three pieces cost 1000 * 3 * 1.02 = 3060 cents, so funds of
    // 30.60 pay and 30.59 do not.
    const double cost = ShownCents(price) * quantity * CostFactor(feeRatio);
    const double available = ShownCents(funds);
    // The absolute value keeps the margin an allowance when the funds are negative.
    return cost <= available + std::fabs(available) * kRoundingMargin;
}

// The largest quantity FundsPay accepts; below 0 for funds below 0, as the
// quotient gives.
int LargestPaidQuantity(double price, double feeRatio, double funds)
{
    // A first estimate by division: funds of 100.00 at 10.00 with a ratio of 2 give 10000 / 1020 =
    // 9.8, so 9. FundsPay then has the last word.
    int quantity = SaturatedInt(std::floor(ShownCents(funds) / (ShownCents(price) * CostFactor(feeRatio))));
    // INT_MAX must leave here, since the test of quantity + 1 below would overflow.
    if (quantity < 0 || quantity == INT_MAX)
        return quantity;
    // The quotient may land a hair beside a whole number.
    if (FundsPay(price, feeRatio, quantity + 1, funds))
        ++quantity;
    // Corrects an estimate that came out too high, and stops at 0 even if FundsPay still refuses.
    while (quantity > 0 && !FundsPay(price, feeRatio, quantity, funds))
        --quantity;
    return quantity;
}

}  // namespace

std::wstring PurchaseMaximumText(const Networking::AvailablePurchaseItem* item, double funds)
{
    // The negated comparison also catches a price that is NaN.
    if (item == nullptr || !(item->purchasePrice > kSmallestPrice))
        return L"--";
    const double divisor = CostFactor(item->purchaseFeeRatio) * item->purchasePrice;
    // A fee ratio of -100 or less makes the factor zero or negative, which would leave the
    // quotient meaningless.
    if (!(divisor > 0.0))
        return L"--";
    int maximum = LargestPaidQuantity(item->purchasePrice, item->purchaseFeeRatio, funds);
    // Only the upper bound is applied: a result below purchaseNumMin is still shown, and the
    // application check refuses it.
    if (item->purchaseNumMax > 0 && item->purchaseNumMax < maximum)
        maximum = item->purchaseNumMax;
    return Decimal(maximum);
}

const wchar_t* CheckPurchaseApplication(const Networking::AvailablePurchaseItem* item, int quantity, double price,
                                        double funds)
{
    if (item == nullptr)
        return L"请选择要申购的藏品";
    if (quantity < item->purchaseNumMin || (item->purchaseNumMax > 0 && quantity > item->purchaseNumMax))
        return L"请填写有效的申购数量";
    if (!FundsPay(price, item->purchaseFeeRatio, quantity, funds))
        return L"账户余额不足";
    return nullptr;
}

std::wstring TrimWhiteSpace(const std::wstring& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    // Text of white space alone ends with first equal to last, and substr then returns an empty
    // string.
    while (first < last && std::iswspace(static_cast<wint_t>(text[first])))
        ++first;
    while (last > first && std::iswspace(static_cast<wint_t>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

int HoldingOfText(const std::wstring& text)
{
    const std::wstring trimmed = TrimWhiteSpace(text);
    if (trimmed.empty())
        return 0;
    wchar_t* end = nullptr;
    // wcstoll sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    const long long value = std::wcstoll(trimmed.c_str(), &end, 10);
    // Refuses text without digits, text with a remainder such as "12a", and values beyond long
    // long or int.
    if (end == trimmed.c_str() || *end != L'\0' || errno != 0 || value > INT_MAX || value < INT_MIN)
        return 0;
    return static_cast<int>(value);
}

const wchar_t* CheckDeliveryApplication(DeliveryForm& form)
{
    // Trims in place, so the caller's form changes even when it is refused. holdingText is left
    // out because HoldingOfText trims its own copy.
    for (std::wstring* text : {&form.code, &form.phone, &form.place, &form.address, &form.date, &form.consignee})
        *text = TrimWhiteSpace(*text);
    if (form.code.empty())
        return L"请填写藏品代码";
    // A holding that cannot be read counts as 0 and so refuses every quantity.
    if (form.quantity < 1 || form.quantity > HoldingOfText(form.holdingText))
        return L"请填写有效提货数量";
    // Mail needs address, telephone and consignee; pick-up needs only the place.
    if (form.deliveryType == kDeliveryByMail) {
        if (form.address.empty())
            return L"请填写邮寄地址";
        if (form.phone.empty())
            return L"请填写联系电话";
        if (form.consignee.empty())
            return L"请填写收货人";
        return nullptr;
    }
    form.deliveryType = kDeliveryPickUp;
    if (form.place.empty())
        return L"请选择提货地点";
    return nullptr;
}

bool AllotmentBatch::ReplyArrived()
{
    // A reply outside a running batch must not push the count below 0 or report the end a second
    // time.
    if (pending_ <= 0)
        return false;
    // For a batch of three the replies return false, false, true.
    return --pending_ == 0;
}

std::array<std::wstring, 8> PurchaseRowCells(const Networking::AvailablePurchaseItem& item)
{
    return {item.collectionCode,
            item.collectionQuoteName,
            Money(item.purchasePrice),
            item.purchaseStartTime,
            item.purchaseEndTime,
            BoundText(item.purchaseNumMin),
            BoundText(item.purchaseNumMax),
            item.statusText};
}

std::array<std::wstring, 9> AffirmRowCells(const Networking::AffirmListItem& item)
{
    return {item.collectionCode,   item.collectionName, Money(item.rationPrice),
            Decimal(item.rationNum), Money(item.rationAmount), Money(item.rationFee),
            item.rationNo,         item.rationOperateTime, item.affirmStr};
}

std::array<std::wstring, 13> DeliveryRowCells(const Networking::DeliveryListItem& item)
{
    // Any type other than mail reads as pick-up, the same rule as in CheckDeliveryApplication.
    return {item.extractNo,
            item.applyDate,
            item.collectionCode,
            item.collectionName,
            Decimal(item.extractNumber),
            Decimal(item.outStockNumber),
            item.extractAddress,
            item.extractDate,
            item.extractType == kDeliveryByMail ? std::wstring(L"邮寄") : std::wstring(L"自提"),
            item.mailConsignee,
            item.statusStr,
            item.logisticsNo,
            item.logisticsCompany};
}

}  // namespace Views::Trade
