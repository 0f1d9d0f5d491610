#pragma once
// One entry of a listed-orders page (command 19). The server does not say
// what the two texts and the number stand for; they are kept as received.

#include <cstdint>
#include <string>

namespace Core {

struct ListedOrder {
    std::wstring text1;
    int64_t value = 0;
    std::wstring text2;
    double price = 0;
    uint32_t quantity = 0;
    uint8_t flag = 0; // copied from the page header

    bool operator==(const ListedOrder&) const = default;
};

} // namespace Core
