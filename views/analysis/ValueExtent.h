// Views::Analysis::ValueExtent: what a run of values holds for drawing them
// through a monotone value-to-y mapping: the lowest and highest finite value
// and whether infinities or NaNs came. The smallest and largest y of the run
// are then the y of those few values, whatever the mapping's range.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace Views::Analysis {

struct ValueExtent {
    double low = 0.0;
    double high = 0.0;
    bool finite = false;
    bool nan = false;
    bool plusInfinity = false;
    bool minusInfinity = false;

    void Add(double value)
    {
        if (std::isnan(value)) {
            nan = true;
            return;
        }
        if (std::isinf(value)) {
            (value > 0 ? plusInfinity : minusInfinity) = true;
            return;
        }
        low = finite ? std::min(low, value) : value;
        high = finite ? std::max(high, value) : value;
        finite = true;
    }

    bool Empty() const { return !finite && !nan && !plusInfinity && !minusInfinity; }

    // The smallest (top) and largest (bottom) y of the values; false when
    // there are none. A mapping that is monotone over the finite values
    // gives the y of each of them between those of the lowest and highest.
    template <class Y>
    bool YSpan(const Y& y, int& top, int& bottom) const
    {
        bool any = false;
        const auto take = [&](double value) {
            const int at = y(value);
            top = any ? std::min(top, at) : at;
            bottom = any ? std::max(bottom, at) : at;
            any = true;
        };
        if (finite) {
            take(low);
            take(high);
        }
        if (nan)
            take(std::numeric_limits<double>::quiet_NaN());
        if (plusInfinity)
            take(std::numeric_limits<double>::infinity());
        if (minusInfinity)
            take(-std::numeric_limits<double>::infinity());
        return any;
    }
};

}  // namespace Views::Analysis
