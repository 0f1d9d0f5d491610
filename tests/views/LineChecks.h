/*
 * Gives each indicator's result struct an AsLines overload, so one comparison serves all of them.
 * A test passes the actual and the expected result through AsLines and hands both to SameLines,
 * which stops at the first difference. The order of series inside an AsLines list is the line
 * number that a failure message reports.
 */
#pragma once
// Converts the library's line structs into plain vectors of lines and
// compares series bit for bit.

#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <vector>

#include "views/indicators/ArBr.h"
#include "views/indicators/Bias.h"
#include "views/indicators/Boll.h"
#include "views/indicators/Cci.h"
#include "views/indicators/Cr.h"
#include "views/indicators/Dmi.h"
#include "views/indicators/Kdj.h"
#include "views/indicators/Macd.h"
#include "views/indicators/Rsi.h"

namespace IndicatorTests {

namespace vi = Views::Indicators;
using Lines = std::vector<std::vector<double>>;

inline Lines AsLines(const vi::MacdLines& l) { return {l.dif, l.dea, l.macd}; }
inline Lines AsLines(const vi::KdjLines& l) { return {l.k, l.d, l.j}; }
inline Lines AsLines(const vi::RsiLines& l) { return {l.rsi1, l.rsi2, l.rsi3}; }
inline Lines AsLines(const vi::DmiLines& l) { return {l.pdi, l.mdi, l.adx, l.adxr}; }
inline Lines AsLines(const vi::ArBrLines& l) { return {l.ar, l.br}; }
inline Lines AsLines(const vi::CrLines& l) { return {l.cr, l.ma1, l.ma2, l.ma3, l.ma4}; }
inline Lines AsLines(const vi::BollLines& l) { return {l.boll, l.upper, l.lower}; }
inline Lines AsLines(const vi::BiasLines& l) { return {l.bias1, l.bias2, l.bias3}; }
inline Lines AsLines(const vi::CciLines& l) { return {l.cci}; }

// Compares bytes rather than using ==, so a NaN matches a NaN with the same bits, while 0.0 and
// -0.0 differ.
inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every line has the same length and every value the same bits.
inline ::testing::AssertionResult SameLines(const Lines& actual, const Lines& expected)
{
    // The counts are compared first because the loops below index expected with positions taken
    // from actual.
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << actual.size() << " lines, expected " << expected.size();
    }
    for (std::size_t line = 0; line < actual.size(); ++line) {
        if (actual[line].size() != expected[line].size()) {
            return ::testing::AssertionFailure() << "line " << line << " has " << actual[line].size()
                                                 << " values, expected " << expected[line].size();
        }
        for (std::size_t bar = 0; bar < actual[line].size(); ++bar) {
            if (!SameBits(actual[line][bar], expected[line][bar])) {
                // 17 significant digits tell apart two finite doubles that differ in their last
                // bit, where the default six could print the same number twice.
                return ::testing::AssertionFailure()
                       << "line " << line << " bar " << bar << ": " << std::setprecision(17) << actual[line][bar]
                       << ", expected " << expected[line][bar];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace IndicatorTests
