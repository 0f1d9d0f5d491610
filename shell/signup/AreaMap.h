// AreaMap: the provinces, cities and areas of "areacode.json", read when the
// account-completion dialog opens.
//
// The file: {"citylist": [{"p": province, "c": [{"n": city, "a": [{"s":
// area}, ...]}, ...]}, ...]}, texts in UTF-8. Every province is listed; a
// city gets an entry with its areas in file order, an empty entry when "a"
// is absent or null, and no entry when "a" is an empty list.
//
// Bytes that are not JSON, and JSON of another shape (a province that is a
// text, "p" an object, "s" a list...), give no map at all.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AreaMap {
public:
    using Cities = std::map<std::wstring, std::vector<std::wstring>>;

    static std::optional<AreaMap> Parse(std::string_view json);
    // The file as bytes (an absent file reads as empty, so it does not parse).
    static std::optional<AreaMap> ReadFile(const std::string& path);

    // Every "p" in file order, for the province box.
    const std::vector<std::wstring>& Provinces() const { return provinces_; }
    // The cities of a province with an entry, in name order.
    std::vector<std::wstring> CitiesOf(const std::wstring& province) const;
    // The areas of a city in file order.
    std::vector<std::wstring> AreasOf(const std::wstring& province, const std::wstring& city) const;
    const std::map<std::wstring, Cities>& Entries() const { return entries_; }

private:
    std::vector<std::wstring> provinces_;
    std::map<std::wstring, Cities> entries_;
};
