/*
 * Serves quote records from the model as grid rows, with the layout choosing both the columns and
 * the cells. After the layout changes, the columns have to be set up again before rows are filled,
 * or the two no longer match.
 */
#include "views/QuoteRowSource.h"

#include "views/QuoteBoardColumns.h"

namespace Views {

int QuoteRowSource::GetRowCount()
{
    return model_ ? model_->QuoteCount() : 0;
}

void QuoteRowSource::SetupColumns(std::vector<GridColumn>& columns)
{
    if (layout == Layout::Basic)
        QuoteBoardColumns::SetupBasic(columns);
    else if (layout == Layout::Depth)
        QuoteBoardColumns::SetupDepth(columns);
}

// In layout None an existing record still counts as filled, though its row has no cells.
bool QuoteRowSource::FillRow(int index, QuotationGridRow& row)
{
    const Core::QuoteRecord* quote = RecordAt(index);
    if (!quote)
        return false;
    if (layout == Layout::Basic)
        QuoteBoardColumns::FillBasic(*quote, index, row);
    else if (layout == Layout::Depth)
        QuoteBoardColumns::FillDepth(*quote, index, row);
    return true;
}

const Core::QuoteRecord* QuoteRowSource::RecordAt(int index) const
{
    // Without a model every index is out of range, so callers only check for null.
    if (!model_ || index < 0 || index >= model_->QuoteCount())
        return nullptr;
    return &model_->QuoteAt(index);
}

bool QuoteRowSource::AddToCustomList(int index)
{
    const Core::QuoteRecord* quote = RecordAt(index);
    if (!quote)
        return false;
    model_->AddCustomItem(kCustomGroup, quote->code);
    return true;
}

}  // namespace Views
