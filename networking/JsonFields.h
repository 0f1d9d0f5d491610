#pragma once
// Lenient, non-throwing reading of reply data.
//
// A missing member, and any member of a null value, reads as the empty text,
// 0, 0.0 or false. A value of a type that cannot be converted (text where a
// number is read, an object where text is read, members looked up in a list,
// a number out of range) gives the same empty value and marks the reader as
// failed; the error is shared by every reader taken from the same root, so a
// parser checks it once at the end of its record.

#include <cstdint>
#include <memory>
#include <string>

#include <json/json.h>

namespace Networking {

class JsonFields {
public:
    // The root must be an object or null; anything else fails at once.
    explicit JsonFields(const Json::Value& root);

    // Whether the member is present (optional members are read only then).
    bool Has(const char* name) const;

    std::wstring Text(const char* name) const;      // UTF-8 text; numbers give their decimal text
    int Int(const char* name) const;                // 32-bit; reals are cut toward zero
    double Real(const char* name) const;
    bool Flag(const char* name) const;              // numbers are true when not zero
    uint64_t UInt64(const char* name) const;

    // The member itself (null when missing), for the few members that are
    // read in a way of their own; reading it marks nothing as failed.
    const Json::Value& Raw(const char* name) const { return Member(name); }

    // A nested object (or null) read with the same error.
    JsonFields Object(const char* name) const;

    // Calls read(JsonFields&) for every element of the list member, in order.
    // A missing or null member is an empty list.
    template <class Read>
    void ForEach(const char* name, Read read) const
    {
        const Json::Value& list = Member(name);
        if (list.isNull())
            return;
        if (!list.isArray()) {
            Fail();
            return;
        }
        for (const Json::Value& element : list) {
            JsonFields fields(element, failed_);
            read(fields);
        }
    }
    // The number of elements of the list member (0 when not a list).
    size_t Count(const char* name) const;

    bool Failed() const { return *failed_; }
    void Fail() const { *failed_ = true; }

private:
    JsonFields(const Json::Value& value, std::shared_ptr<bool> failed);
    const Json::Value& Member(const char* name) const;

    // The member through one of the JsonTo... conversions; a failed one marks
    // the reader as failed.
    template <class Conversion>
    auto Convert(const char* name, Conversion convert) const
    {
        bool ok = true;
        auto value = convert(Member(name), ok);
        if (!ok)
            Fail();
        return value;
    }

    const Json::Value* value_;
    std::shared_ptr<bool> failed_;
};

// The conversions on one value; ok becomes false when the type does not fit.
std::wstring JsonToText(const Json::Value& value, bool& ok);
int JsonToInt(const Json::Value& value, bool& ok);
double JsonToReal(const Json::Value& value, bool& ok);
bool JsonToFlag(const Json::Value& value, bool& ok);
uint64_t JsonToUInt64(const Json::Value& value, bool& ok);

} // namespace Networking
