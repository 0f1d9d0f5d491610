/*
 * Turns pre-purchase and allotment replies into list records and works out the status texts that
 * the replies do not carry. For a listing, the start and end texts are scanned into fields,
 * converted to seconds by mktime and compared with the caller's "now"; applications and results
 * look their status number up in a table instead. Every parser appends to the caller's list, drops
 * elements its code bound does not keep, and checks the shared JsonFields error once at the end,
 * so a false return can leave records behind.
 */
#include "PurchaseReplies.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <limits>

#include "JsonFields.h"
#include "core/CodeBound.h"

namespace Networking {
namespace {

// One bound for each parser, built with the name of its reply; they live as long as the program,
// not for one call.
Core::CodeBound g_listingCodes("Purchase listings reply");
Core::CodeBound g_applicationCodes("Purchase applications reply");
Core::CodeBound g_resultCodes("Purchase results reply");
Core::CodeBound g_allotmentCodes("Allotments reply");

// Indexed by a status from the server: read through PurchaseStatusText only.
constexpr std::array<std::wstring_view, 7> PurchaseStatusTexts = {
    L"", L"已报", L"中签", L"扣款成功", L"扣款失败", L"未中签", L"已撤",
};

bool IsBlank(wchar_t c)
{
    // The space and codes 9 to 13, the blanks that the C library's isspace knows in the "C"
    // locale.
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// Reads the fields of "%d-%d-%d %d:%d:%d" the way the C library's scanner
// does, except that a number beyond the 32-bit range ends the reading
// instead of giving an undefined value.
class TimeTextReader {
public:
    // Keeps only a view, so the text must outlive the reader. The position moves forward only and
    // is not restored by a failed read, so a caller has to stop at the first false.
    explicit TimeTextReader(std::wstring_view text) : text_(text) {}

    // "%d": blanks, an optional sign, at least one digit.
    bool Number(int& value)
    {
        while (pos_ < text_.size() && IsBlank(text_[pos_]))
            ++pos_;
        bool negative = false;
        // Either sign is consumed, but only a minus sets the flag.
        if (pos_ < text_.size() && (text_[pos_] == L'+' || text_[pos_] == L'-'))
            negative = text_[pos_++] == L'-';
        // Noted after the sign, so that a sign with no digit behind it fails below.
        const size_t firstDigit = pos_;
        int64_t magnitude = 0;
        while (pos_ < text_.size() && text_[pos_] >= L'0' && text_[pos_] <= L'9') {
            magnitude = magnitude * 10 + (text_[pos_++] - L'0');
            // One more than the int maximum is let through because -2147483648 needs that
            // magnitude. Testing after each digit also keeps the 64-bit sum from overflowing on a
            // long run of digits.
            if (magnitude > int64_t{std::numeric_limits<int>::max()} + 1)
                return false;
        }
        if (pos_ == firstDigit)
            return false;
        const int64_t signedValue = negative ? -magnitude : magnitude;
        // Catches the one value the loop let through wrongly for a positive number, 2147483648.
        if (signedValue > std::numeric_limits<int>::max())
            return false;
        value = static_cast<int>(signedValue);
        return true;
    }

    // A literal character of the pattern.
    bool Literal(wchar_t c)
    {
        // No blanks are skipped before a literal, so "2024 -01-05 10:00:00" fails at the first
        // dash.
        if (pos_ >= text_.size() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }

    // A blank of the pattern: any number of blanks, none included.
    void Blanks()
    {
        while (pos_ < text_.size() && IsBlank(text_[pos_]))
            ++pos_;
    }

private:
    std::wstring_view text_;
    size_t pos_ = 0;
};

// The numbers as written, with months counted from 1; no range is checked when they are read.
struct TimeFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

bool ReadTimeFields(std::wstring_view text, TimeFields& t)
{
    TimeTextReader reader(text);
    // The operators run left to right and stop at the first failure, which matters because each
    // call consumes text. In "2024-03-05" the literal takes the dash, so the month is read as 3
    // and not as -3.
    if (!reader.Number(t.year) || !reader.Literal(L'-') || !reader.Number(t.month) || !reader.Literal(L'-')
        || !reader.Number(t.day))
        return false;
    reader.Blanks();
    return reader.Number(t.hour) && reader.Literal(L':') && reader.Number(t.minute) && reader.Literal(L':')
        && reader.Number(t.second);
}

// The calendar fields, each within int once shifted.
bool ToCalendarTime(const TimeFields& t, std::tm& calendar)
{
    // Widened first so that the shift cannot overflow an int. Shifting only lowers the values, so
    // the lower bound is the only one to test. The year 2024 and month 3 become 124 and 2.
    const int64_t year = int64_t{t.year} - 1900;
    const int64_t month = int64_t{t.month} - 1;
    if (year < std::numeric_limits<int>::min() || month < std::numeric_limits<int>::min())
        return false;
    calendar = std::tm{};
    calendar.tm_year = static_cast<int>(year);
    calendar.tm_mon = static_cast<int>(month);
    calendar.tm_mday = t.day;
    calendar.tm_hour = t.hour;
    calendar.tm_min = t.minute;
    calendar.tm_sec = t.second;
    // Zero makes mktime take the hour as standard time, in summer as well.
    calendar.tm_isdst = 0;
    return true;
}

// Works for any record with status and statusText; status must be filled in before the call.
template <class Item>
void SetStatusText(Item& item)
{
    item.statusText = PurchaseStatusText(item.status);
}

} // namespace

int64_t ParseDateTimeText(std::wstring_view text)
{
    TimeFields fields;
    if (!ReadTimeFields(text, fields)) {
        std::fputs("The input was not a valid time format\n", stderr);
        return 0;
    }
    std::tm calendar{};
    // mktime carries fields beyond their range into the next unit, so month 13 of 2024 becomes
    // January 2025. It reports failure as -1, the value also used here for fields that do not fit.
    const std::time_t seconds = ToCalendarTime(fields, calendar) ? std::mktime(&calendar) : std::time_t(-1);
    if (seconds == std::time_t(-1)) {
        std::fputs("Could not convert time input to time_t\n", stderr);
        return 0;
    }
    return static_cast<int64_t>(seconds);
}

std::wstring PurchaseStatusText(int status)
{
    // Negative values are turned away before the cast to an unsigned index; 7 is the first value
    // refused at the upper end.
    if (status < 0 || static_cast<size_t>(status) >= PurchaseStatusTexts.size())
        return {};
    return std::wstring(PurchaseStatusTexts[static_cast<size_t>(status)]);
}

std::wstring PurchasePeriodText(int64_t start, int64_t end, int64_t now)
{
    // The start is tested first, so it decides even when the end lies before it. With start 100
    // and end 200, now 99 is not yet open, 100 to 200 is open and 201 is over.
    if (start > now)
        return L"未开始";
    if (end >= now)
        return L"申购中";
    return L"已结束";
}

bool ParseAvailablePurchases(const Json::Value& data, int64_t now, std::list<AvailablePurchaseItem>& listings)
{
    const JsonFields fields(data);
    fields.ForEach("list", [&](const JsonFields& element) {
        // Built apart from the list and moved in only when kept, so a dropped listing never enters
        // it.
        AvailablePurchaseItem listing;
        listing.collectionCode = element.Text("collectionCode");
        listing.collectionQuoteName = element.Text("collectionQuoteName");
        listing.purchaseStartTime = element.Text("purchaseStartTime");
        listing.purchaseEndTime = element.Text("purchaseEndTime");
        listing.purchaseNumMax = element.Int("purchaseNumMax");
        listing.purchaseNumMin = element.Int("purchaseNumMin");
        listing.purchasePrice = element.Real("purchasePrice");
        listing.purchaseType = element.Int("purchaseType");
        listing.releaseSetId = element.Int("releaseSetId");
        listing.purchaseFeeRatio = element.Real("purchaseFeeRatio");
        // An unreadable time counts as 0: a bad start looks long past and a bad end looks expired,
        // so with a present-day "now" a bad end gives the ended text unless the start is still
        // ahead.
        listing.statusText = PurchasePeriodText(ParseDateTimeText(listing.purchaseStartTime),
                                                ParseDateTimeText(listing.purchaseEndTime), now);
        // The code is tested before the record is moved from.
        if (g_listingCodes.Keeps(listing.collectionCode))
            listings.push_back(std::move(listing));
    });
    return !fields.Failed();
}

bool ParseAppliedPurchases(const Json::Value& data, std::list<AppliedPurchaseItem>& applications)
{
    const JsonFields fields(data);
    fields.ForEach("list", [&](const JsonFields& element) {
        AppliedPurchaseItem& application = applications.emplace_back();
        application.collectionCode = element.Text("collectionCode");
        application.collectionName = element.Text("collectionName");
        // A money amount: its fraction is kept.
        application.frozeAmount = element.Real("frozeAmount");
        application.purchaseId = element.Int("purchaseId");
        application.purchaseNo = element.Text("purchaseNo");
        application.purchaseNum = element.Int("purchaseNum");
        application.purchasePrice = element.Real("purchasePrice");
        application.purchaseTime = element.Text("purchaseTime");
        application.status = element.Int("status");
        application.type = element.Int("type");
        // Comes after status is read; earlier it would see the default 0 and give the empty text.
        SetStatusText(application);
        // The whole element has been read by now, so a misfit in it fails the reply even if the
        // record is dropped.
        if (!g_applicationCodes.Keeps(application.collectionCode))
            applications.pop_back();
    });
    return !fields.Failed();
}

bool ParsePurchaseResults(const Json::Value& data, std::list<PurchaseResultItem>& results)
{
    const JsonFields fields(data);
    fields.ForEach("list", [&](const JsonFields& element) {
        PurchaseResultItem& result = results.emplace_back();
        result.collectionCode = element.Text("collectionCode");
        result.collectionName = element.Text("collectionName");
        result.purchaseId = element.Int("purchaseId");
        result.purchaseNo = element.Text("purchaseNo");
        result.purchasePrice = element.Real("purchasePrice");
        result.purchaseTime = element.Text("purchaseTime");
        result.status = element.Int("status");
        result.transactionAmount = element.Real("transactionAmount");
        result.transactionFee = element.Real("transactionFee");
        result.transactionNum = element.Int("transactionNum");
        result.type = element.Int("type");
        SetStatusText(result);
        // Removes the record just appended; the reference to it is not used afterwards.
        if (!g_resultCodes.Keeps(result.collectionCode))
            results.pop_back();
    });
    return !fields.Failed();
}

bool ParseAffirmList(const Json::Value& data, std::list<AffirmListItem>& allotments)
{
    const JsonFields fields(data);
    fields.ForEach("list", [&](const JsonFields& element) {
        AffirmListItem& allotment = allotments.emplace_back();
        allotment.collectionCode = element.Text("collectionCode");
        allotment.collectionName = element.Text("collectionName");
        allotment.id = element.Int("id");
        allotment.isaffirm = element.Int("isaffirm");
        allotment.rationAmount = element.Real("rationAmount");
        allotment.rationFee = element.Real("rationFee");
        allotment.rationNo = element.Text("rationNo");
        allotment.rationNum = element.Int("rationNum");
        allotment.rationOperateTime = element.Text("rationOperateTime");
        allotment.rationPrice = element.Real("rationPrice");
        allotment.status = element.Int("status");
        // The wording comes from the reply itself; the status table is not used for allotments.
        allotment.affirmStr = element.Text("affirmStr");
        if (!g_allotmentCodes.Keeps(allotment.collectionCode))
            allotments.pop_back();
    });
    return !fields.Failed();
}

} // namespace Networking
