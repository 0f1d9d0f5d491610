#include "ui/PageNumbers.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct PageCase {
    int page;
    int pageCount;
    int next;
    std::optional<int> previous;
};

class PageNumbersTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageNumbersTest, StayWithinTheKnownRange)
{
    const PageCase& c = GetParam();
    EXPECT_EQ(Utils::NextPageNumber(c.page, c.pageCount), c.next);
    EXPECT_EQ(Utils::PreviousPageNumber(c.page, c.pageCount), c.previous);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageNumbersTest,
    ::testing::Values(PageCase{1, 0, 2, 1},      // previous on page 1 reloads page 1
                      PageCase{41, 0, 42, 40},   // no page count: no upper bound
                      PageCase{3, 3, 3, 2},      // next on the last known page reloads it
                      PageCase{5, 3, 3, 3},      // beyond the count: back to the last page
                      PageCase{0, 0, 1, std::nullopt},   // before the first page: nothing
                      PageCase{-4, 0, 1, std::nullopt}));

}  // namespace
