#pragma once
// The nine indicators written a second time with linked-list windows (push
// at the back, drop from the front while longer than the length) and sums
// from the oldest element on. Comparing the library against them bit for bit
// checks that its ring buffers add the same values in the same order as such
// lists. It is no evidence that the formulas are right, since both follow
// the same formulas: the hand-computed values of the other tests are.

#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"

namespace IndicatorTests {

using Lines = std::vector<std::vector<double>>;

Lines ReferenceMacd(std::span<const Views::Indicators::PriceBar> bars, double s, double l, double m);
Lines ReferenceKdj(std::span<const Views::Indicators::PriceBar> bars, double n, double m1, double m2);
Lines ReferenceRsi(std::span<const Views::Indicators::PriceBar> bars, double n1, double n2, double n3);
Lines ReferenceDmi(std::span<const Views::Indicators::PriceBar> bars, double m, double n);
Lines ReferenceArBr(std::span<const Views::Indicators::PriceBar> bars, double n);
Lines ReferenceCr(std::span<const Views::Indicators::PriceBar> bars, double n, double p1, double p2, double p3,
                  double p4);
Lines ReferenceBoll(std::span<const Views::Indicators::PriceBar> bars, double n);
Lines ReferenceBias(std::span<const Views::Indicators::PriceBar> bars, double n1, double n2, double n3);
Lines ReferenceCci(std::span<const Views::Indicators::PriceBar> bars, double n, double factor);

}  // namespace IndicatorTests
