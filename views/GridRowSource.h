// What the quotes grid asks of the window that feeds it (the quotes board,
// the information panel's trade list): the row count, the columns of the
// current layout and the cells of one data row.
#pragma once

#include <vector>

#include "views/QuotationGridRow.h"

namespace Views {

class GridRowSource {
public:
    virtual ~GridRowSource() = default;

    virtual int GetRowCount() = 0;
    // Appends the columns of the current layout.
    virtual void SetupColumns(std::vector<GridColumn>& columns) = 0;
    // Appends the cells of data row `index`; false, with the row left empty,
    // when the index has no data (any more).
    virtual bool FillRow(int index, QuotationGridRow& row) = 0;
};

}  // namespace Views
