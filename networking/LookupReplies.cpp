/*
 * Turns the data part of lookup replies into records, text lists and maps. Each parser wraps the
 * data in a JsonFields reader, walks "list" and adds to the container the caller passed, without
 * clearing it first. The element readers share one error flag with that reader, so a misfit at any
 * depth shows up in the single check at the end, when part of the data has already been added.
 * Members that may come as text or number are fetched with Raw and converted by the ...Of
 * functions, which fall back to a default and leave the flag alone.
 */
#include "LookupReplies.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "JsonFields.h"
#include "core/CodeBound.h"
#include "foundation/TextConversion.h"
#include "foundation/TimeText.h"

namespace Networking {
namespace {

// 3000-12-31 23:59:59 UTC, the end of Windows' local-time conversion; later
// times read as unusable on every platform alike.
constexpr uint64_t kLastRegisterSecond = 32535215999;

Core::CodeBound g_deliveryCodes("Deliveries reply");

bool IsBlank(wchar_t c)
{
    // The range runs from tab through line feed, vertical tab and form feed to carriage return;
    // wider Unicode spaces are not blanks here.
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

std::wstring_view SkipBlanks(std::wstring_view text)
{
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    // start is at most the size, so substr cannot throw; a text of blanks alone gives an empty
    // view. The view still points into the caller's characters.
    return text.substr(start);
}

// The member as text when it is text or a number; nothing otherwise.
bool ScalarText(const Json::Value& value, std::wstring& text)
{
    if (!value.isString() && !value.isNumeric())
        return false;
    // This flag is local, so a failed conversion reaches the caller as false and never marks a
    // JsonFields reader.
    bool ok = true;
    text = JsonToText(value, ok);
    return ok;
}

// Milliseconds of a numeric value, when it is a count a clock can hold.
bool Milliseconds(const Json::Value& value, uint64_t& milliseconds)
{
    // A missing member arrives here as null too, and counts as time 0 rather than as an unusable
    // time.
    if (value.isNull()) {
        milliseconds = 0;
        return true;
    }
    // Text is refused even when it holds only digits.
    if (value.isBool() || !value.isNumeric())
        return false;
    bool ok = true;
    milliseconds = JsonToUInt64(value, ok);
    return ok;
}

// Serves both levels of the friends list, whose records need only these four members. A misfit in
// the name or mobile fails the reply, while one in the time or money does not.
template <class Invitee>
void ReadInvitee(const JsonFields& element, Invitee& invitee)
{
    invitee.realName = element.Text("realName");
    invitee.mobile = element.Text("mobile");
    invitee.registerTime = RegisterDateOf(element.Raw("registerTime"));
    invitee.moneyCount = MoneyCountOf(element.Raw("moneyCount"));
}

bool ParseTexts(const Json::Value& data, const char* name, TextList& texts)
{
    const JsonFields fields(data);
    // Reserves on top of what the caller already holds. A "list" of the wrong type counts as 0
    // here and is reported by ForEach.
    texts.reserve(texts.size() + fields.Count("list"));
    fields.ForEach("list", [&](const JsonFields& element) { texts.push_back(element.Text(name)); });
    return !fields.Failed();
}

} // namespace

int LeadingInteger(std::wstring_view text)
{
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == L'+' || text[0] == L'-')) {
        negative = text[0] == L'-';
        text.remove_prefix(1);
    }
    // The limit is a magnitude: 2147483648 for a negative number, 2147483647 otherwise. The
    // minimum is widened to 64 bits before it is negated, because its positive counterpart does
    // not fit an int.
    const int64_t limit = negative ? -int64_t{std::numeric_limits<int>::min()} : std::numeric_limits<int>::max();
    int64_t magnitude = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            break;
        // Clamping at each digit keeps the next product far inside 64 bits, however long the text:
        // "99999999999" stays at 2147483647.
        magnitude = std::min(magnitude * 10 + (c - L'0'), limit);
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

double LeadingNumber(std::wstring_view text)
{
    text = SkipBlanks(text);
    // from_chars accepts a leading minus but not a plus, so the plus is taken off first.
    if (!text.empty() && text[0] == L'+')
        text.remove_prefix(1);
    // The number is ASCII; stop at the first character that cannot be part of one.
    std::string ascii;
    for (const wchar_t c : text) {
        if (c > 0x7F)
            break;
        ascii += static_cast<char>(c);
    }
    double number = 0.0;
    // Reads the longest valid prefix, with a point as the decimal sign whatever the locale:
    // "12.5abc" gives 12.5.
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), number);
    // from_chars also accepts "inf" and "nan", which the finite test turns into 0; a number too
    // large for a double comes back as an error.
    if (result.ec != std::errc() || !std::isfinite(number))
        return 0.0;
    return number;
}

int ExtractTypeOf(const Json::Value& value)
{
    std::wstring text;
    // Going through text lets the number 2 and the text "2" take the same path.
    return ScalarText(value, text) ? LeadingInteger(text) : 0;
}

double MoneyCountOf(const Json::Value& value)
{
    std::wstring text;
    if (!ScalarText(value, text))
        return 0.0;
    // A commission is never below nothing.
    const double money = LeadingNumber(text);
    // The comparison also turns a negative zero into plain 0.
    return money > 0.0 ? money : 0.0;
}

std::wstring RegisterDateOf(const Json::Value& value)
{
    uint64_t milliseconds = 0;
    if (!Milliseconds(value, milliseconds))
        return {};
    // The fraction of a second is cut before the limit is tested: 1500000000999 becomes
    // 1500000000.
    const uint64_t seconds = milliseconds / 1000;
    if (seconds > kLastRegisterSecond)
        return {};
    return pando::Utility::Utf8ToWide(pando::Utility::FormatLocalTime(static_cast<int64_t>(seconds), "%Y.%m.%d"));
}

bool ParseDeliveries(const Json::Value& data, std::vector<DeliveryListItem>& deliveries)
{
    const JsonFields fields(data);
    deliveries.reserve(deliveries.size() + fields.Count("list"));
    fields.ForEach("list", [&](const JsonFields& element) {
        // The reference stays valid while the record is filled, since nothing else is appended to
        // the vector until the next element.
        DeliveryListItem& delivery = deliveries.emplace_back();
        delivery.applyDate = element.Text("applyDate");
        delivery.collectionCode = element.Text("collectionCode");
        delivery.collectionName = element.Text("collectionName");
        delivery.extractAddress = element.Text("extractAddress");
        delivery.extractDate = element.Text("extractDate");
        delivery.extractNo = element.Text("extractNo");
        delivery.extractType = ExtractTypeOf(element.Raw("extractType"));
        delivery.id = element.Int("id");
        delivery.mailConsignee = element.Text("mailConsignee");
        delivery.status = element.Int("status");
        delivery.statusStr = element.Text("statusStr");
        delivery.logisticsCompany = element.Text("logisticsCompany");
        delivery.logisticsNo = element.Text("logisticsNo");
        delivery.extractNumber = element.Int("extractNumber");
        delivery.outStockNumber = element.Int("outStockNumber");
        // Tested after all members are read, so a misfit in a dropped element still fails the
        // reply. The record is the last one, so pop_back removes exactly it.
        if (!g_deliveryCodes.Keeps(delivery.collectionCode))
            deliveries.pop_back();
    });
    return !fields.Failed();
}

bool ParseFriends(const Json::Value& data, std::list<InviteeInfoItem>& friends)
{
    const JsonFields fields(data);
    fields.ForEach("list", [&](const JsonFields& element) {
        // List nodes do not move, so the inner loop can keep adding to this record through the
        // reference.
        InviteeInfoItem& invitee = friends.emplace_back();
        ReadInvitee(element, invitee);
        element.ForEach("twoLevellist", [&](const JsonFields& second) {
            ReadInvitee(second, invitee.twoLevellist.emplace_back());
        });
    });
    return !fields.Failed();
}

bool ParseNotices(const Json::Value& data, std::list<NoticeItem>& notices)
{
    const JsonFields fields(data);
    fields.ForEach("list", [&](const JsonFields& element) {
        notices.push_back({element.Text("title"), element.Text("url")});
    });
    return !fields.Failed();
}

bool ParseProvinces(const Json::Value& data, TextList& provinces)
{
    return ParseTexts(data, "province", provinces);
}

bool ParseExtractAddresses(const Json::Value& data, TextList& addresses)
{
    return ParseTexts(data, "address", addresses);
}

bool ParseCities(const Json::Value& data, TextMap& cities)
{
    const JsonFields fields(data);
    fields.ForEach("list", [&](const JsonFields& element) {
        // emplace leaves an existing key as it is, including one the caller's map held before the
        // call.
        cities.emplace(element.Text("cityName"), element.Text("cityCode"));
    });
    return !fields.Failed();
}

bool ParseMediators(const Json::Value& data, TextMap& mediators)
{
    const JsonFields fields(data);
    fields.ForEach("list", [&](const JsonFields& element) {
        // Assignment replaces an earlier value, the opposite of the rule for cities.
        mediators[element.Text("mediatorName")] = element.Text("mediatorNo");
    });
    return !fields.Failed();
}

bool ParseBrokers(const Json::Value& data, TextMap& brokers)
{
    const JsonFields fields(data);
    fields.ForEach("list", [&](const JsonFields& element) {
        const std::wstring number = element.Text("brokerNumber");
        // Number "12" with name "Ann" is stored as "12 - Ann" -> "12", so brokers of the same name
        // but different numbers keep separate entries.
        brokers[number + L" - " + element.Text("brokerName")] = number;
    });
    return !fields.Failed();
}

} // namespace Networking
