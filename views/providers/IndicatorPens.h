#pragma once

#include <windows.h>

#include <initializer_list>
#include <vector>

namespace Views::VirtualViews::DataProviders {

// Entry `entry` (0 to 24) of the colour table.
COLORREF ColorTableColour(int entry);

// The solid pens, one pixel wide, of an indicator's lines, made from entries
// of the colour table; deleted with the object.
class IndicatorPens {
public:
    explicit IndicatorPens(std::initializer_list<int> colourEntries);
    IndicatorPens(const IndicatorPens&) = delete;
    IndicatorPens& operator=(const IndicatorPens&) = delete;
    ~IndicatorPens();

    // No pen (null) for a number the set does not have.
    HPEN At(int number) const;

private:
    std::vector<HPEN> pens;
};

}  // namespace Views::VirtualViews::DataProviders
