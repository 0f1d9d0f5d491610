/*
 * Turns the area file's JSON into a province list and a nested map from province to city to areas.
 * ReadFile loads the bytes and hands them to Parse, which builds a complete map or returns none,
 * so a caller never gets a half-filled one. CitiesOf and AreasOf then answer from the nested map
 * with copies, empty for unknown names.
 */
#include "shell/signup/AreaMap.h"

#include <fstream>
#include <iterator>
#include <memory>

#include <json/json.h>

#include "foundation/TextConversion.h"

namespace {

std::wstring Text(const Json::Value& value)
{
    // asString gives an empty text for null, so a missing name becomes an empty one; for an object
    // or a list it throws, which Parse turns into no map.
    return pando::Utility::Utf8ToWide(value.asString());
}

}  // namespace

std::optional<AreaMap> AreaMap::Parse(std::string_view json)
{
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    // A document nested deeper than the reader's stack limit throws rather
    // than failing the parse.
    try {
        if (!reader->parse(json.data(), json.data() + json.size(), &root, &errors)) {
            return std::nullopt;
        }
    } catch (const Json::Exception&) {
        return std::nullopt;
    }
    // jsoncpp throws when a value is read as a type it is not.
    try {
        AreaMap map;
        // Read through a const reference, a missing key yields null; on the non-const root,
        // operator[] would insert the key instead.
        const Json::Value& document = root;
        for (const Json::Value& province : document["citylist"]) {
            const std::wstring provinceName = Text(province["p"]);
            // Listed before its cities are read, so a province without cities still appears. A
            // name that comes twice is listed twice, while its cities merge under one key.
            map.provinces_.push_back(provinceName);
            for (const Json::Value& city : province["c"]) {
                const std::wstring cityName = Text(city["n"]);
                const Json::Value& areas = city["a"];
                if (areas.isNull()) {
                    // The bare operator[] is the whole effect: it creates the city with no areas,
                    // so CitiesOf still lists it.
                    map.entries_[provinceName][cityName];
                    continue;
                }
                for (const Json::Value& area : areas) {
                    // The entry is created inside the loop, so an empty list, which never enters
                    // it, leaves the city out.
                    map.entries_[provinceName][cityName].push_back(Text(area["s"]));
                }
            }
        }
        return map;
    } catch (const Json::Exception&) {
        return std::nullopt;
    }
}

std::optional<AreaMap> AreaMap::ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    if (file) {
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return Parse(bytes);
}

std::vector<std::wstring> AreaMap::CitiesOf(const std::wstring& province) const
{
    std::vector<std::wstring> cities;
    const auto found = entries_.find(province);
    if (found != entries_.end()) {
        for (const auto& [city, areas] : found->second) {
            cities.push_back(city);
        }
    }
    return cities;
}

std::vector<std::wstring> AreaMap::AreasOf(const std::wstring& province, const std::wstring& city) const
{
    const auto found = entries_.find(province);
    if (found == entries_.end()) {
        return {};
    }
    const auto cityFound = found->second.find(city);
    return cityFound == found->second.end() ? std::vector<std::wstring>{} : cityFound->second;
}
