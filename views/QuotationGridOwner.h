// What the quotes grid tells the window that owns it: a new selection and
// the commands on a row (open it, add it to the watch list). Rows are given
// by index; the owner looks the data up when the command runs.
#pragma once

#include "views/QuotationGridRow.h"

namespace Views {

class QuotationGridOwner {
public:
    virtual ~QuotationGridOwner() = default;

    // The row object of the selected index when it is on screen, else null.
    virtual void OnSelectionChanged(const QuotationGridRow* selected) = 0;
    virtual void OpenRow(int index) = 0;
    virtual void AddRowToCustomList(int index) = 0;
};

}  // namespace Views
