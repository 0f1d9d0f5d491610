#pragma once
// Straightforward reference calculations of the nine indicators, written
// from their definitions with linked-list windows (push at the back, drop
// from the front while longer than the length) and sums from the oldest
// element on. The tests compare the library against them bit for bit.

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
