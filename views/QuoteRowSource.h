// Views::QuoteRowSource: the quotes grid's rows as the model's quote rows,
// addressed by index and looked up at every use (a merge may move the
// records), in the basic or the depth layout. Commands on a row look the
// record up when they run and do nothing when the index is no longer below
// the row count. Portable.
#pragma once

#include <vector>

#include "core/MarketDataModel.h"
#include "core/QuoteRecord.h"
#include "views/GridRowSource.h"

namespace Views {

class QuoteRowSource : public GridRowSource {
public:
    enum class Layout { Basic, Depth, None };
    static constexpr int kCustomGroup = 1;

    explicit QuoteRowSource(Core::MarketDataModel* model) : model_(model) {}

    Layout layout = Layout::Basic;

    int GetRowCount() override;
    void SetupColumns(std::vector<GridColumn>& columns) override;
    bool FillRow(int index, QuotationGridRow& row) override;

    // The record of the row, or null when there is none (any more).
    const Core::QuoteRecord* RecordAt(int index) const;
    // Adds the row's code to custom group 1 and saves the lists; false when
    // the row has no record.
    bool AddToCustomList(int index);

private:
    Core::MarketDataModel* model_;
};

}  // namespace Views
