// Views::QuoteBoardColumns: the quotes board's two column layouts, the
// basic one (22 columns) and the five-level depth one (29 columns), and how
// a quote record becomes the cells of a row in each. Prices are coloured
// against the previous close, changes by their sign. Portable.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QuoteRecord.h"
#include "views/QuotationGridRow.h"

namespace Views {

class QuoteBoardColumns {
public:
    static constexpr uint32_t kRise = 0x5634FF;        // colour table entry 5
    static constexpr uint32_t kFall = 0x95FF2C;        // entry 6
    static constexpr uint32_t kUnchanged = 0xFFFFFF;   // entry 11
    static constexpr uint32_t kGrey = 0x999999;        // entry 12
    static constexpr uint32_t kFigure = 0xF59D5C;      // entry 9
    static constexpr uint32_t kName = 0x1CCAF5;        // entry 23

    static void SetupBasic(std::vector<GridColumn>& columns);
    static void SetupDepth(std::vector<GridColumn>& columns);
    static void FillBasic(const Core::QuoteRecord& quote, int index, QuotationGridRow& row);
    static void FillDepth(const Core::QuoteRecord& quote, int index, QuotationGridRow& row);

    // Rise above the reference, fall below it, white within 0.00001.
    static uint32_t ColorAgainst(double value, double reference);
    static uint32_t ColorBySign(double value) { return ColorAgainst(value, 0); }

private:
    static void AddLeadingCells(const Core::QuoteRecord& quote, int index, QuotationGridRow& row);
};

}  // namespace Views
