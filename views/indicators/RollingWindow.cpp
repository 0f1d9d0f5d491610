#include "views/indicators/RollingWindow.h"

#include <algorithm>

namespace Views::Indicators {

namespace {

// Longer windows than this are no indicator's business; the cap keeps an odd
// parameter from asking for an absurd allocation.
constexpr double kLongestWindow = 1 << 20;

std::size_t WindowLength(double parameter)
{
    if (!(parameter >= 1.0)) {
        return 0;
    }
    return static_cast<std::size_t>(std::min(parameter, kLongestWindow));
}

}  // namespace

RollingWindow::RollingWindow(double lengthParameter) : values(WindowLength(lengthParameter), 0.0) {}

std::size_t RollingWindow::LengthFor(double lengthParameter) { return WindowLength(lengthParameter); }

void RollingWindow::Push(double value)
{
    const std::size_t length = values.size();
    if (length == 0) {
        return;
    }
    if (count < length) {
        // Until the window is full the oldest value sits in slot 0.
        values[count++] = value;
        return;
    }
    // Full: the newest value takes the oldest one's slot.
    values[head] = value;
    head = head + 1 == length ? 0 : head + 1;
}

double RollingWindow::At(std::size_t k) const
{
    std::size_t slot = head + k;
    if (slot >= values.size()) {
        slot -= values.size();
    }
    return values[slot];
}

double RollingWindow::SumFrom(std::size_t first) const
{
    // Two runs of the ring: from the slot of value `first` to the end of the
    // storage, then from the start of the storage; oldest to newest.
    double sum = 0.0;
    if (first >= count) {
        return sum;
    }
    const std::size_t length = values.size();
    std::size_t start = head + first;
    if (start >= length) {
        start -= length;
    }
    const std::size_t wanted = count - first;
    const std::size_t firstRun = std::min(wanted, length - start);
    for (std::size_t k = 0; k < firstRun; ++k) {
        sum += values[start + k];
    }
    for (std::size_t k = 0; k < wanted - firstRun; ++k) {
        sum += values[k];
    }
    return sum;
}

double RollingWindow::Sum() const { return SumFrom(0); }

double RollingWindow::Mean() const
{
    return count == 0 ? 0.0 : Sum() / static_cast<double>(count);
}

double RollingWindow::MeanWithoutOldest() const
{
    return count < 2 ? 0.0 : SumFrom(1) / static_cast<double>(count - 1);
}

double RollingWindow::Smallest() const
{
    double smallest = count == 0 ? 0.0 : At(0);
    for (std::size_t k = 1; k < count; ++k) {
        smallest = std::min(smallest, At(k));
    }
    return smallest;
}

double RollingWindow::Largest() const
{
    double largest = count == 0 ? 0.0 : At(0);
    for (std::size_t k = 1; k < count; ++k) {
        largest = std::max(largest, At(k));
    }
    return largest;
}

double SumOfSquaredDifferences(const RollingWindow& a, const RollingWindow& b)
{
    const std::size_t pairs = std::min(a.Size(), b.Size());
    double sum = 0.0;
    for (std::size_t k = 0; k < pairs; ++k) {
        const double difference = a.At(k) - b.At(k);
        sum += difference * difference;
    }
    return sum;
}

}  // namespace Views::Indicators
