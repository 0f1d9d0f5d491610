/*
 * Turns numbers and strings into the text cells of one grid row. Each typed add method formats its
 * value and ends in AddTextCell, which cuts the text and appends it, so the order of the calls is
 * the column order. Reuse has to run before a row is filled again, or the new cells would follow
 * the old ones.
 */
#include "views/QuotationGridRow.h"

#include <cmath>
#include <cstdio>

#include "foundation/TextCut.h"

namespace Views {

namespace {

constexpr double kZeroPrice = 0.00001;

std::wstring Formatted(const char* format, double value)
{
    // snprintf cuts anything longer than 63 characters, so a huge double cannot overrun the
    // buffer.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

}  // namespace

void QuotationGridRow::Reuse(int newIndex, const GridRect& newRect)
{
    index = newIndex;
    rect = newRect;
    cells.clear();
    filled = false;
}

void QuotationGridRow::AddIntCell(int32_t value, uint32_t textColor, unsigned format)
{
    AddTextCell(value == 0 ? L"--" : std::to_wstring(value), textColor, format);
}

// The zero test runs on the unrounded value: 0.000001 gives "--", while 0.004 gives "0.00".
void QuotationGridRow::AddPriceCell(double value, uint32_t textColor, unsigned format)
{
    AddTextCell(std::fabs(value) < kZeroPrice ? L"--" : Formatted("%.02f", value), textColor, format);
}

void QuotationGridRow::AddPercentCell(float value, uint32_t textColor, unsigned format)
{
    AddTextCell(Formatted("%.02f%%", static_cast<double>(value)), textColor, format);
}

void QuotationGridRow::AddTextCell(const std::wstring& text, uint32_t textColor, unsigned format)
{
    // Names and codes come from quote frames, which may carry megabytes; the
    // board draws every cell at every paint.
    cells.push_back(GridCell{pando::Utility::CutText(text, pando::Utility::kShownTextLimit), textColor, 0, format});
}

}  // namespace Views
