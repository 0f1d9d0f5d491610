// The information panel's texts and colours as plain data: the price fields
// against the previous close, the quote fields of the detail block, the
// order-book ratio and difference, the rows of the latest trades and what a
// double-click on a price asks for. The panel window only copies them into
// its controls. Portable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/OrderBook.h"

namespace Views::InfoPanel {

struct ColoredText {
    std::wstring text;
    uint32_t color = 0;

    bool operator==(const ColoredText&) const = default;
};

// Colours of the panel (COLORREF 0x00BBGGRR, entries of the colour table).
uint32_t RiseColor();
uint32_t FallColor();
uint32_t FlatColor();
uint32_t GreyColor();

// Rise, fall or white for a value against a reference, with the tolerance
// of 0.00001.
uint32_t PriceColor(double price, double reference);

// "%.02f" in rise, fall or white against the previous close; "-" in grey
// for no price (0.00001 or less).
ColoredText PriceField(double price, double previousClose);
// "%.02f": rise when above 0, fall otherwise (0 included).
ColoredText ChangeField(double change);
// "%.02f%%" of ratio x 100, coloured as ChangeField.
ColoredText ChangeRatioField(double ratio);
// "%.02f万" of amount / 10000 above 10000, else "%.0f".
std::wstring AmountText(double amount);
// "%.02f万" of value / 10000.
std::wstring TenThousandsText(double value);
// "%.02f%%" of a value already in percent.
std::wstring PercentText(double percent);
// "%.02f" of the master list's limit when it has one, else the detail's;
// "-" when neither has one (0.00001 or less), as before any quote came.
std::wstring LimitText(double masterListLimit, double detailLimit);
// "%u", "-" for 0.
std::wstring BookVolumeText(uint32_t volume);

struct BookBalance {
    ColoredText ratio;       // 委比: "%.02f%%" of |d| x 100 / total
    ColoredText difference;  // 委差: |d|
};
// d = the bids' volume minus the asks' volume over the five levels; both in
// rise colour when d > 0, fall otherwise. Sums in 64 bits.
BookBalance BalanceOf(const Core::OrderBook& book);

// One trade of the list, newest first; `secondOfDay` is the time modulo 86400.
struct PanelTrade {
    uint32_t sequence = 0;
    int secondOfDay = 0;
    double price = 0;
    uint32_t volume = 0;
};

struct TradeRowTexts {
    ColoredText time;    // "%02d:%02d:%02d", grey
    ColoredText price;   // "%.02f" + "▲", "▼" or an ideographic space
    ColoredText volume;  // "%u", rise colour
};
// The row of `trade`; `older` is the trade before it, null for the oldest.
TradeRowTexts TradeRow(const PanelTrade& trade, const PanelTrade* older, double previousClose);
std::wstring TimeOfDayText(int secondOfDay);

// The price controls that open a quick order on a double-click: the sell
// side (asks, last, high, limit up) buys, the buy side (bids, open, low,
// limit down) sells.
bool IsSellSidePrice(int controlId);
bool IsBuySidePrice(int controlId);

struct QuickOrderRequest {
    bool buy = true;
    double price = 0;

    bool operator==(const QuickOrderRequest&) const = default;
};
// What a double-click on the control showing `text` asks for; nothing for
// "-", an empty or unreadable text and controls that are no price.
std::optional<QuickOrderRequest> QuickOrderFor(int controlId, const std::wstring& text);

}  // namespace Views::InfoPanel
