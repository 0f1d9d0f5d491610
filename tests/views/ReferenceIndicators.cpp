/*
 * Computes nine indicators from price bars with plain list windows and recursive averages, as
 * expected values for the library's tests. Each function walks the bars once from the oldest to
 * the newest, and appends one value per bar to every line it returns, so all lines are as long as
 * the input and empty input gives empty lines. The windows are bounded by Push and added up again
 * by Sum for each bar. No state outlives a call. How an expression is grouped and in which order
 * it adds belongs to the result, because rounding depends on both.
 */
#include "ReferenceIndicators.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>

namespace IndicatorTests {

namespace {

using Views::Indicators::PriceBar;
using Window = std::list<double>;

// Stands for "no value" in a line. Neighbouring doubles near 1e20 lie 16384 apart, so a comparison
// within kTolerance amounts to equality. Not every warm-up uses it: the DMI lines start with 0 and
// the KDJ lines with 100.
constexpr double kMissing = 1e20;
constexpr double kTolerance = 0.00001;

// The length is cut to a whole count, so 3.9 keeps three values, and 0.5 keeps none: the new value
// is dropped again at once. The length has to fit an int.
void Push(Window& window, double value, double length)
{
    window.push_back(value);
    const auto n = static_cast<unsigned>(static_cast<int>(length));
    while (window.size() > n) {
        window.pop_front();
    }
}

// Adds the whole window again on each call. A running total would carry the rounding errors of
// values that have already left.
double Sum(const Window& window)
{
    double sum = 0;
    for (double value : window) {
        sum += value;
    }
    return sum;
}

// Divides by the values held, not by the length, so a window of length 5 holding 2 and 4 answers 3
// during warm-up. An empty one answers 0 instead of 0 / 0.
double Mean(const Window& window) { return window.empty() ? 0 : Sum(window) / window.size(); }

// Keeps comparisons with a fractional length in doubles. A window of length 3.9 never holds more
// than three values, so a test for Size >= 3.9 on it stays false.
template <class Container>
double Size(const Container& values)
{
    return static_cast<double>(values.size());
}

}  // namespace

// The first close seeds both averages, so the first bar gives 0 on all lines. With s = 2, l = 5, m
// = 3 and closes 10, 13 the averages become 12 and 11, dif 1, dea 0.5 and macd 1.
Lines ReferenceMacd(std::span<const PriceBar> bars, double s, double l, double m)
{
    Lines out(3);
    double emaS = 0, emaL = 0, dea = 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double c = bars[i].close;
        double dif = 0, macd = 0;
        if (i == 0) {
            emaS = emaL = c;
            dea = 0;
        } else {
            emaS = 2 * c / (s + 1) + (s - 1) / (s + 1) * emaS;
            emaL = (l - 1) / (l + 1) * emaL + 2 * c / (l + 1);
            dif = emaS - emaL;
            dea = (m - 1) / (m + 1) * dea + 2 * dif / (m + 1);
            macd = 2 * (dif - dea);
        }
        out[0].push_back(dif);
        out[1].push_back(dea);
        out[2].push_back(macd);
    }
    return out;
}

// The range comes from closes, not from highs and lows. With m1 = m2 = 2 and closes 12, 10 the
// first bar gives 100 throughout; the second has rsv 0, so k = 50, d = 75 and jv = 0. n must be at
// least 1, or the window would be empty when its minimum is taken.
Lines ReferenceKdj(std::span<const PriceBar> bars, double n, double m1, double m2)
{
    Lines out(3);
    Window w;
    double kp = 0, dp = 0;
    for (std::size_t j = 0; j < bars.size(); ++j) {
        const double c = bars[j].close;
        w.push_back(c);
        while (Size(w) > n) {
            w.pop_front();
        }
        double k = 100, d = 100, jv = 100;
        if (j > 0) {
            const double lo = *std::min_element(w.begin(), w.end());
            const double hi = *std::max_element(w.begin(), w.end());
            if (hi - lo > kTolerance) {
                const double rsv = (c - lo) * 100 / (hi - lo);
                k = rsv / m1 + (m1 - 1) / m1 * kp;
                d = k / m2 + (m2 - 1) / m2 * dp;
                jv = 3 * k - 2 * d;
            } else {
                k = d = jv = kMissing;
            }
        }
        out[0].push_back(k);
        out[1].push_back(d);
        out[2].push_back(jv);
        // Only real values feed the smoothing. After a flat stretch it resumes from the last one;
        // a stored 1e20 would swamp the bars that follow.
        if (std::fabs(k - kMissing) > kTolerance) {
            kp = k;
        }
        if (std::fabs(d - kMissing) > kTolerance) {
            dp = d;
        }
    }
    return out;
}

// The previous close starts at 0, so the first bar counts as a gain of its whole price and gives
// 100. With a length of 3 and closes 10, 8 the averages go from 2.5 and 2.5 to 1.25 and 1.75,
// which gives about 71.4.
Lines ReferenceRsi(std::span<const PriceBar> bars, double n1, double n2, double n3)
{
    Lines out(3);
    const double periods[3] = {n1, n2, n3};
    double g[3] = {}, a[3] = {}, last[3] = {};
    double p = 0;
    for (const PriceBar& bar : bars) {
        const double d = bar.close - p;
        const double gain = d > 0 ? d : 0;
        const double change = std::fabs(d);
        for (int k = 0; k < 3; ++k) {
            const double n = periods[k];
            g[k] = (n - 1) / (n + 1) * g[k] + gain / (n + 1);
            a[k] = (n - 1) / (n + 1) * a[k] + change / (n + 1);
            // A vanishing divisor repeats the line's previous value, as when the length is 1 and
            // the close stays unchanged. The negated test lets a NaN through, so it shows in the
            // line.
            if (!(a[k] < std::numeric_limits<double>::min())) {
                last[k] = g[k] / a[k] * 100;
            }
            out[static_cast<std::size_t>(k)].push_back(last[k]);
        }
        p = bar.close;
    }
    return out;
}

Lines ReferenceDmi(std::span<const PriceBar> bars, double m, double n)
{
    Lines out(4);
    // These lines also hold the smoothing state: back() is the previous bar's value. The
    // references stay valid because out itself never grows.
    auto& pdiSeries = out[0];
    auto& mdiSeries = out[1];
    Window plus, minus, ranges, dxs, adxs;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const PriceBar& b = bars[i];
        const PriceBar& p = i == 0 ? bars[0] : bars[i - 1];
        double dmPlus = 0, dmMinus = 0;
        if (i > 0) {
            const double up = std::max(b.high - p.high, 0.0);
            const double down = std::max(p.low - b.low, 0.0);
            // Only the larger move counts, and a tie goes to the minus side.
            if (up > down) {
                dmPlus = up;
            } else {
                dmMinus = down;
            }
        }
        const double tr = std::max(std::max(std::fabs(b.high - p.close), std::fabs(b.high - b.low)),
                                   std::fabs(b.low - p.close));
        Push(plus, dmPlus, n);
        Push(minus, dmMinus, n);
        Push(ranges, tr, n);
        const double avgP = Mean(plus), avgM = Mean(minus), avgTr = Mean(ranges);
        const double rawPdi = avgTr > kTolerance ? avgP * 100 / avgTr : 0;
        const double rawMdi = avgTr > kTolerance ? avgM * 100 / avgTr : 0;
        double pdi = rawPdi, mdi = rawMdi;
        // The size is read before appending, so the first n bars store 0 and the next one smooths
        // from that 0. The unsmoothed values still enter dx during warm-up.
        if (Size(pdiSeries) >= n) {
            pdi = 2 * rawPdi / (m + 1) + (m - 1) / (m + 1) * pdiSeries.back();
            mdi = 2 * rawMdi / (m + 1) + (m - 1) / (m + 1) * mdiSeries.back();
            pdiSeries.push_back(pdi);
            mdiSeries.push_back(mdi);
        } else {
            pdiSeries.push_back(0);
            mdiSeries.push_back(0);
        }
        const double dx = pdi + mdi > kTolerance ? std::fabs(pdi - mdi) * 100 / (pdi + mdi) : 0;
        Push(dxs, dx, n);
        const double adx = Mean(dxs);
        Push(adxs, adx, n);
        out[2].push_back(Size(out[2]) >= n ? adx : 0);
        // Once full, the window's front is the average from n - 1 bars ago.
        out[3].push_back(Size(out[3]) >= n ? (adxs.front() + adx) * 0.5 : 0);
    }
    return out;
}

Lines ReferenceArBr(std::span<const PriceBar> bars, double n)
{
    Lines out(2);
    Window w1, w2, w3, w4;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const PriceBar& b = bars[i];
        const double pc = i == 0 ? b.close : bars[i - 1].close;
        Push(w1, b.high - b.open, n);
        Push(w2, b.open - b.low, n);
        Push(w3, b.high - pc, n);
        Push(w4, pc - b.low, n);
        double ar = kMissing, br = kMissing;
        if (Size(out[0]) >= n) {
            ar = std::fabs(Sum(w2)) > kTolerance ? Sum(w1) / Sum(w2) * 100 : 100;
            // The totals are clamped, not the single terms: 3 and -1 still add up to 2.
            const double s3 = std::max(Sum(w3), 0.0);
            const double s4 = std::max(Sum(w4), 0.0);
            br = s4 > kTolerance ? s3 / s4 * 100 : 100;
        }
        out[0].push_back(ar);
        out[1].push_back(br);
    }
    return out;
}

Lines ReferenceCr(std::span<const PriceBar> bars, double n, double p1, double p2, double p3, double p4)
{
    Lines out(5);
    const double lengths[4] = {p1, p2, p3, p4};
    Window a, b, averages[4];
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const PriceBar& bar = bars[i];
        const PriceBar& p = i == 0 ? bars[0] : bars[i - 1];
        const double mid = (2 * p.close + p.high + p.low) * 0.25;
        Push(a, bar.high - mid, n);
        Push(b, mid - bar.low, n);
        // The first line has no warm-up, and a negative ratio becomes 0.
        const double cr = std::fabs(Sum(b)) > kTolerance ? std::max(Sum(a) / Sum(b) * 100, 0.0) : 0;
        out[0].push_back(cr);
        for (int k = 0; k < 4; ++k) {
            Push(averages[k], cr, lengths[k]);
        }
        for (int k = 0; k < 4; ++k) {
            out[static_cast<std::size_t>(k + 1)].push_back(Size(averages[k]) >= lengths[k] ? Mean(averages[k])
                                                                                           : kMissing);
        }
    }
    return out;
}

Lines ReferenceBoll(std::span<const PriceBar> bars, double n)
{
    Lines out(3);
    Window l1, l2, l3;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double c = bars[i].close;
        Push(l1, c, n);
        Push(l2, Mean(l1), n);
        Push(l3, Mean(l2), n);
        double mid = kMissing, upper = kMissing, lower = kMissing;
        // With n = 20 the first band appears at index 21, when all three windows are full.
        if (static_cast<double>(i) > n) {
            // The middle is the mean of the newest n - 1 closes, so the oldest is left out of a
            // copy and l1 stays intact.
            Window newest = l1;
            newest.pop_front();
            mid = Mean(newest);
            if (std::fabs(mid) < kTolerance) {
                mid = c;
            }
            double ss = 0;
            // Pairs each mean of means with the mean of the same bar. For n = 5 and differences 2,
            // 0, 0, 0, 0 the sum is 4, sd is 1 and the bands lie 2 from the middle. n must exceed
            // 1.
            for (auto x = l3.begin(), y = l2.begin(); x != l3.end() && y != l2.end(); ++x, ++y) {
                ss += (*x - *y) * (*x - *y);
            }
            const double sd = std::sqrt(ss / (n - 1));
            upper = mid + 2 * sd;
            lower = mid - 2 * sd;
        }
        out[0].push_back(mid);
        out[1].push_back(upper);
        out[2].push_back(lower);
    }
    return out;
}

Lines ReferenceBias(std::span<const PriceBar> bars, double n1, double n2, double n3)
{
    Lines out(3);
    const double lengths[3] = {n1, n2, n3};
    Window windows[3];
    for (const PriceBar& bar : bars) {
        for (int k = 0; k < 3; ++k) {
            Push(windows[k], bar.close, lengths[k]);
            double bias = kMissing;
            if (Size(windows[k]) >= lengths[k]) {
                const double ma = Mean(windows[k]);
                // A mean near zero leaves the value missing. Otherwise closes 10, 14 with length 2
                // give 2 / 12 * 100, about 16.7.
                if (std::fabs(ma) >= kTolerance) {
                    bias = (bar.close - ma) / ma * 100;
                }
            }
            out[static_cast<std::size_t>(k)].push_back(bias);
        }
    }
    return out;
}

Lines ReferenceCci(std::span<const PriceBar> bars, double n, double factor)
{
    Lines out(1);
    Window a, b;
    for (const PriceBar& bar : bars) {
        const double tp = (bar.low + bar.high + bar.close) / 3;
        Push(a, bar.close, n);
        const double ma = Mean(a);
        // Each difference is taken against the mean at its own bar and isn't restated when later
        // closes move the mean.
        Push(b, ma - bar.close, n);
        double cci = kMissing;
        if (Size(b) >= n) {
            const double md = Mean(b);
            if (std::fabs(md) >= kTolerance) {
                cci = (tp - ma) / md / factor;
            }
        }
        out[0].push_back(cci);
    }
    return out;
}

}  // namespace IndicatorTests
