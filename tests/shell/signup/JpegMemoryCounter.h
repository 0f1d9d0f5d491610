// Counts what libjpeg takes from the system while a test decodes.
//
// libjpeg's memory manager gets every block it holds from a small set of
// system-dependent functions (jpeg_get_small, jpeg_get_large and their
// frees, jpeg_mem_available, jpeg_open_backing_store, jpeg_mem_init,
// jpeg_mem_term); the library's own set is plain malloc and free without a
// backing store. A test program that links JpegMemoryCounter.cpp has these
// functions from it instead: they behave the same, count every block, and
// give none past a ceiling, so a decode that would take gigabytes fails in
// the test with the library's "insufficient memory" rather than filling the
// machine.
#pragma once

#include <cstddef>

namespace JpegMemoryCounter {

struct Figures {
    std::size_t peakBytes = 0;  // the most held at once since Start
    std::size_t blocks = 0;     // blocks handed out since Start
    std::size_t refused = 0;    // requests refused at the ceiling
    // The decoder's max_memory_to_use as the library last consulted it
    // (when it sized the arrays of a progressive or multi-scan picture);
    // -1 when it did not.
    long limitAsked = -1;
};

// Counting starts afresh; blocks already held count as held.
void Start(std::size_t ceilingBytes);
Figures Read();

}  // namespace JpegMemoryCounter
