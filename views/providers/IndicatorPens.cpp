/*
 * Turns colour table entries into GDI pens that live as long as their set; a pen's number is its
 * entry's position in the constructor's list.
 */
#include "views/providers/IndicatorPens.h"

#include "ui/CColorTable.h"

namespace Views::VirtualViews::DataProviders {

COLORREF ColorTableColour(int entry)
{
    return static_cast<COLORREF>(Utils::CColorTable::colors.at(static_cast<std::size_t>(entry)));
}

IndicatorPens::IndicatorPens(std::initializer_list<int> colourEntries)
{
    pens.reserve(colourEntries.size());
    for (int entry : colourEntries) {
        pens.push_back(CreatePen(PS_SOLID, 1, ColorTableColour(entry)));
    }
}

IndicatorPens::~IndicatorPens()
{
    for (HPEN pen : pens) {
        // CreatePen returns null on failure; that null stays in the list so that later pens keep
        // their numbers.
        if (pen != nullptr) {
            DeleteObject(pen);
        }
    }
}

HPEN IndicatorPens::At(int number) const
{
    if (number < 0 || static_cast<std::size_t>(number) >= pens.size()) {
        return nullptr;
    }
    return pens[static_cast<std::size_t>(number)];
}

}  // namespace Views::VirtualViews::DataProviders
