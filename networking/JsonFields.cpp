/*
 * Reads typed values out of a parsed JSON reply, tolerating absent members but noting those of an
 * unusable type. The JsonTo functions each convert one value; a JsonFields wraps one object and
 * looks its members up by name before handing them to these converters. Readers of nested objects
 * share the failure flag of the reader they came from, so one flag covers the whole reply. The
 * readers only point into the JSON tree, which must outlive them.
 */
#include "JsonFields.h"

#include <cmath>
#include <limits>

#include "foundation/TextConversion.h"

namespace Networking {
namespace {

// Being static, this value can be referred to or pointed at for as long as a reader needs it.
const Json::Value& NullValue()
{
    static const Json::Value null;
    return null;
}

// Whether a real, cut toward zero, lies in [low, high].
bool TruncatesInto(double real, double low, double high)
{
    if (std::isnan(real))
        return false;
    const double cut = std::trunc(real);
    return cut >= low && cut <= high;
}

} // namespace

// As in the other converters, null gives the empty default without failing, and ok is only ever
// set to false. The caller must therefore start it as true, and can pass one flag through several
// conversions.
std::wstring JsonToText(const Json::Value& value, bool& ok)
{
    switch (value.type()) {
    case Json::nullValue:
        return {};
    case Json::stringValue: {
        const char* begin = nullptr;
        const char* end = nullptr;
        // Taking both ends of the string keeps text after an embedded zero character.
        value.getString(&begin, &end);
        return pando::Utility::Utf8ToWide(std::string_view(begin, static_cast<size_t>(end - begin)));
    }
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
    case Json::booleanValue:
        return pando::Utility::Utf8ToWide(value.asString());
    default:
        ok = false;
        return {};
    }
}

int JsonToInt(const Json::Value& value, bool& ok)
{
    switch (value.type()) {
    case Json::nullValue:
        return 0;
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    case Json::intValue:
    case Json::uintValue:
        // An integer outside the range of int, such as 3000000000, leaves the switch and fails
        // instead of wrapping.
        if (value.isInt())
            return value.asInt();
        break;
    case Json::realValue:
        // The range is tested before the cast because casting an out-of-range double is undefined.
        // The fraction is dropped first: 2147483647.9 still fits and gives 2147483647, while
        // 2147483648.0 fails.
        if (TruncatesInto(value.asDouble(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
            return static_cast<int>(value.asDouble());
        break;
    default:
        break;
    }
    ok = false;
    return 0;
}

double JsonToReal(const Json::Value& value, bool& ok)
{
    switch (value.type()) {
    case Json::nullValue:
        return 0.0;
    case Json::booleanValue:
        return value.asBool() ? 1.0 : 0.0;
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        return value.asDouble();
    default:
        ok = false;
        return 0.0;
    }
}

bool JsonToFlag(const Json::Value& value, bool& ok)
{
    switch (value.type()) {
    case Json::nullValue:
        return false;
    case Json::booleanValue:
    case Json::intValue:
    case Json::uintValue:
        return value.asBool();
    case Json::realValue:
        // Compared without truncation, so 0.5 counts as true although JsonToInt would make it 0.
        return value.asDouble() != 0.0;
    default:
        ok = false;
        return false;
    }
}

uint64_t JsonToUInt64(const Json::Value& value, bool& ok)
{
    switch (value.type()) {
    case Json::nullValue:
        return 0;
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    case Json::intValue:
    case Json::uintValue:
        // A negative integer is not a valid unsigned value and fails.
        if (value.isUInt64())
            return value.asUInt64();
        break;
    case Json::realValue:
        // 2^64 itself does not fit.
        if (TruncatesInto(value.asDouble(), 0.0, 18446744073709549568.0))
            return static_cast<uint64_t>(value.asDouble());
        break;
    default:
        break;
    }
    ok = false;
    return 0;
}

JsonFields::JsonFields(const Json::Value& root)
    : JsonFields(root, std::make_shared<bool>(false))
{
}

JsonFields::JsonFields(const Json::Value& value, std::shared_ptr<bool> failed)
    : value_(&value), failed_(std::move(failed))
{
    // A value that is neither null nor an object is recorded as a failure and then replaced by
    // null, so later lookups find nothing instead of using a wrong type.
    if (!value_->isNull() && !value_->isObject()) {
        Fail();
        value_ = &NullValue();
    }
}

// An absent member and one that is explicitly null look the same to the caller; Has tells them
// apart, since it returns true for the latter.
const Json::Value& JsonFields::Member(const char* name) const
{
    if (!value_->isObject())
        return NullValue();
    const Json::Value* member = value_->find(name, name + std::char_traits<char>::length(name));
    return member ? *member : NullValue();
}

bool JsonFields::Has(const char* name) const
{
    return value_->isObject() && value_->isMember(name);
}

std::wstring JsonFields::Text(const char* name) const
{
    return Convert(name, JsonToText);
}

int JsonFields::Int(const char* name) const
{
    return Convert(name, JsonToInt);
}

double JsonFields::Real(const char* name) const
{
    return Convert(name, JsonToReal);
}

bool JsonFields::Flag(const char* name) const
{
    return Convert(name, JsonToFlag);
}

uint64_t JsonFields::UInt64(const char* name) const
{
    return Convert(name, JsonToUInt64);
}

JsonFields JsonFields::Object(const char* name) const
{
    // Passes on the same flag, so a failure inside the nested object also shows in this reader. An
    // absent object gives a reader whose members are all absent.
    return JsonFields(Member(name), failed_);
}

size_t JsonFields::Count(const char* name) const
{
    const Json::Value& list = Member(name);
    // A member that is not an array counts as 0 and is not recorded as a failure.
    return list.isArray() ? list.size() : 0;
}

} // namespace Networking
