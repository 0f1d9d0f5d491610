/*
 * Supplies libjpeg's system-dependent memory functions from malloc and free, with one process-wide
 * account behind them. Small and large blocks both go through Take and Give, so they share a
 * single total and a single ceiling, while jpeg_mem_available notes the decoder's own limit as it
 * answers. Start comes before the decode and Read after it; the account has no lock, so all of
 * this belongs on one thread.
 */
#include "tests/shell/signup/JpegMemoryCounter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include <jerror.h>

namespace JpegMemoryCounter {
namespace {

struct Account {
    std::size_t held = 0;
    // The largest size_t, so no request is refused before the first Start.
    std::size_t ceiling = static_cast<std::size_t>(-1);
    Figures figures;
};

Account& TheAccount()
{
    static Account account;
    return account;
}

void* Take(std::size_t size)
{
    Account& account = TheAccount();
    // Subtracting from the ceiling avoids a sum that could wrap, and the first test keeps the
    // subtraction from going below zero. With a ceiling of 100 and 70 held, 30 passes and 31 is
    // refused.
    if (size > account.ceiling || account.held > account.ceiling - size) {
        ++account.figures.refused;
        return nullptr;
    }
    void* block = std::malloc(size);
    if (block != nullptr) {
        account.held += size;
        ++account.figures.blocks;
        account.figures.peakBytes = std::max(account.figures.peakBytes, account.held);
    }
    return block;
}

void Give(void* block, std::size_t size)
{
    Account& account = TheAccount();
    std::free(block);
    account.held -= std::min(size, account.held);
}

void Asked(long limit)
{
    TheAccount().figures.limitAsked = limit;
}

}  // namespace

void Start(std::size_t ceilingBytes)
{
    Account& account = TheAccount();
    account.ceiling = ceilingBytes;
    account.figures = Figures{};
    // The peak begins at what is still held, so it is never below the current total.
    account.figures.peakBytes = account.held;
}

Figures Read()
{
    return TheAccount().figures;
}

}  // namespace JpegMemoryCounter

// The library's system-dependent memory functions, as its memory manager
// declares them.
extern "C" {

void* jpeg_get_small(j_common_ptr, std::size_t size)
{
    return JpegMemoryCounter::Take(size);
}

void jpeg_free_small(j_common_ptr, void* block, std::size_t size)
{
    JpegMemoryCounter::Give(block, size);
}

void* jpeg_get_large(j_common_ptr, std::size_t size)
{
    return JpegMemoryCounter::Take(size);
}

void jpeg_free_large(j_common_ptr, void* block, std::size_t size)
{
    JpegMemoryCounter::Give(block, size);
}

// What max_memory_to_use leaves beside what is held; everything when no
// limit is set.
std::size_t jpeg_mem_available(j_common_ptr info, std::size_t, std::size_t mostNeeded, std::size_t alreadyHeld)
{
    const long limit = info->mem->max_memory_to_use;
    JpegMemoryCounter::Asked(limit);
    if (limit <= 0) {
        return mostNeeded;
    }
    const std::size_t allowed = static_cast<std::size_t>(limit);
    // A limit of 1000 with 400 held leaves 600; with 1000 or more held it is 0, not a wrapped
    // difference.
    return allowed > alreadyHeld ? allowed - alreadyHeld : 0;
}

// No backing store: arrays that do not fit in memory end the decode.
void jpeg_open_backing_store(j_common_ptr info, void*, long)
{
    info->err->msg_code = JERR_NO_BACKING_STORE;
    (*info->err->error_exit)(info);
}

long jpeg_mem_init(j_common_ptr)
{
    return 0;
}

void jpeg_mem_term(j_common_ptr) {}

}  // extern "C"
