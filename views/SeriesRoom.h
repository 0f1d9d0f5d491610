// The room a series kept per bar (a copy of the bars, a line of values over
// them) reserves beyond the bars it holds, so that the bars ticks open after
// a load are appended in place: a block sized to the bars exactly would move
// the whole history at the first of them. Past the room the vector grows as
// vectors do.
#pragma once

#include <cstddef>
#include <vector>

namespace Views {

inline std::size_t RoomForBars(std::size_t bars) { return bars + bars / 4 + 64; }

// Reserves the room of `bars` when the vector has less than their count.
template <class Value>
void ReserveRoomForBars(std::vector<Value>& series, std::size_t bars)
{
    if (series.capacity() < bars)
        series.reserve(RoomForBars(bars));
}

}  // namespace Views
