#pragma once

#include <cstddef>
#include <vector>

namespace Views::Indicators {

// The newest values of a series, at most `Length()` of them. Every sum walks
// the values from the oldest to the newest, one addition at a time, so that
// results do not depend on where the values sit in the ring.
class RollingWindow {
public:
    // The length is the parameter truncated to an integer (negative and
    // non-numeric parameters give an empty window).
    explicit RollingWindow(double lengthParameter);

    // The length of a window built with the parameter.
    static std::size_t LengthFor(double lengthParameter);

    void Push(double value);

    std::size_t Length() const { return values.size(); }
    std::size_t Size() const { return count; }
    // Compares the element count with a parameter as the indicators do:
    // both as doubles.
    bool Holds(double parameter) const { return static_cast<double>(count) >= parameter; }

    // k = 0 is the oldest value held; k must be below Size().
    double At(std::size_t k) const;
    // 0 for an empty window.
    double Oldest() const { return count == 0 ? 0.0 : At(0); }

    double Sum() const;
    // Sum divided by the element count; 0 for an empty window.
    double Mean() const;
    // Mean of the values without the oldest one; 0 when fewer than two.
    double MeanWithoutOldest() const;
    double Smallest() const;
    double Largest() const;

private:
    double SumFrom(std::size_t first) const;

    std::vector<double> values;
    std::size_t head = 0;
    std::size_t count = 0;
};

// Appends the value; the oldest value leaves when the window is full.
inline void PushRollingWindow(RollingWindow& window, double value) { window.Push(value); }

// The sum of (a - b)^2 over the values of two windows taken side by side from
// their oldest values until either window ends.
double SumOfSquaredDifferences(const RollingWindow& a, const RollingWindow& b);

}  // namespace Views::Indicators
