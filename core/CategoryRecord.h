#pragma once
// One category of the quotes board. Id 0 stands for the custom groups.

#include <cstdint>
#include <string>

namespace Core {

struct CategoryRecord {
    std::wstring name;
    uint32_t id = 0;

    bool operator==(const CategoryRecord&) const = default;
};

} // namespace Core
