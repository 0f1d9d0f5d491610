// The program's fixed table of 25 colours, shared by the views, bars,
// dialogs, panels and indicator providers. Values are COLORREF-style
// 0x00BBGGRR: red in the low byte, so 0x5634FF is red 0xFF, green 0x34,
// blue 0x56. Entries 8 and 12 hold the same grey and entries 10 and 23 the
// same yellow; they are separate entries, used separately.
//
// Portable: the indicator providers read it in the host build too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Utils {

class CColorTable {
public:
    static constexpr std::size_t kColorCount = 25;

    static constexpr std::array<std::uint32_t, kColorCount> colors = {
        0x121212,  //  0 chart window and tick list background
        0x1D1D1D,  //  1 chart views
        0x2B2B27,  //  2 chart views and tick list
        0x8C8683,  //  3 chart views
        0x1E9CBC,  //  4 chart views
        0x5634FF,  //  5 rise
        0x95FF2C,  //  6 fall
        0x149030,  //  7 chart views and trade panels (green)
        0x999999,  //  8 label grey
        0xF59D5C,  //  9 quotes board, charts, tick list, account completion
        0x1CCAF5,  // 10 chart views
        0xFFFFFF,  // 11 white: unchanged prices, first indicator line
        0x999999,  // 12 second grey
        0x110E0D,  // 13 chart views
        0x211C16,  // 14 chart views
        0xFEFF5E,  // 15 chart views and indicator providers
        0x88ECE6,  // 16 second indicator line
        0x954B97,  // 17 third indicator line
        0xD1C77F,  // 18 indicator providers
        0xD3A951,  // 19 indicator providers
        0x201F1E,  // 20 tick list
        0x232092,  // 21 tick list
        0xAE6A36,  // 22 tick list
        0x1CCAF5,  // 23 quotes board
        0xF9F8F4,  // 24 trade panels
    };

    static constexpr std::uint32_t Color(std::size_t index) { return colors[index]; }

    static constexpr std::uint8_t Red(std::uint32_t colour) { return static_cast<std::uint8_t>(colour & 0xFF); }
    static constexpr std::uint8_t Green(std::uint32_t colour) { return static_cast<std::uint8_t>((colour >> 8) & 0xFF); }
    static constexpr std::uint8_t Blue(std::uint32_t colour) { return static_cast<std::uint8_t>((colour >> 16) & 0xFF); }
};

}  // namespace Utils

// Copies of entries 5 and 12 read by the chart views, indicator providers
// and trade panels.
inline constexpr std::uint32_t g_colorTableEntry5 = Utils::CColorTable::colors[5];
inline constexpr std::uint32_t g_colorTableEntry12 = Utils::CColorTable::colors[12];
