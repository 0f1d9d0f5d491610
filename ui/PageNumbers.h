// Page arithmetic of the paged list panels ("上一页" / "下一页"). Pages count
// from 1; a page count of 0 or less means the number of pages is not known,
// so there is no upper bound.
#pragma once

#include <optional>

namespace Utils {

// The page "下一页" shows: one more, at least 1, at most pageCount when known.
// The panel reloads even when the page did not change.
constexpr int NextPageNumber(int page, int pageCount)
{
    int next = page + 1;
    if (next < 1) {
        next = 1;
    }
    if (pageCount > 0 && next > pageCount) {
        next = pageCount;
    }
    return next;
}

// The page "上一页" shows: one less, at least 1, at most pageCount when
// known; nothing (no reload, page unchanged) when one less would be below 0,
// which only happens before the panel has opened its first page.
constexpr std::optional<int> PreviousPageNumber(int page, int pageCount)
{
    int previous = page - 1;
    if (previous < 0) {
        return std::nullopt;
    }
    if (previous < 1) {
        previous = 1;
    }
    if (pageCount > 0 && previous > pageCount) {
        previous = pageCount;
    }
    return previous;
}

}  // namespace Utils
