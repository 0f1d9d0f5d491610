// Quiet chart window parts that keep which indicator buttons are drawn
// highlighted.
#pragma once

#include <set>

#include "QuietParts.h"

namespace ChartTesting {

class HighlightParts : public QuietParts {
public:
    void ClearIndicatorHighlights() override { highlighted.clear(); }
    void SetIndicatorHighlight(int buttonId, bool shown) override
    {
        if (shown)
            highlighted.insert(buttonId);
        else
            highlighted.erase(buttonId);
    }

    std::set<int> highlighted;
};

}  // namespace ChartTesting
