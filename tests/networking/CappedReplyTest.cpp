// What a reply may hold while it arrives: up to its cap and never more,
// neither in its length nor in the memory its text takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "networking/CappedReply.h"

namespace Networking {
namespace {

TEST(CappedReply, TakesPiecesUpToTheCapAndRefusesTheOneThatWouldPassIt)
{
    struct Case {
        const char* name;
        size_t cap;
        std::vector<size_t> pieces;
        std::vector<bool> taken;
        size_t held;
    };
    const Case cases[] = {
        {"exactly the cap", 10, {4, 6}, {true, true}, 10},
        {"one byte past it", 10, {4, 6, 1}, {true, true, false}, 10},
        {"a piece past it, then small ones", 10, {4, 7, 1, 0}, {true, false, false, false}, 4},
        {"a first piece past it", 10, {11}, {false}, 0},
        {"empty pieces", 10, {0, 10, 0}, {true, true, true}, 10},
        {"the web service's cap", CappedReply::kWebServiceCap, {16384, CappedReply::kWebServiceCap - 16384, 1},
         {true, true, false}, CappedReply::kWebServiceCap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        CappedReply reply(text, c.cap);
        for (size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_EQ(c.taken[i], reply.Append(std::string(c.pieces[i], 'x'))) << i;
        EXPECT_EQ(c.held, text.size());
        EXPECT_LE(text.capacity(), c.cap + 15) << "a string's own slack";
        EXPECT_EQ(c.taken.back() == false, reply.Refused());
    }
    EXPECT_EQ(16u * 1024 * 1024, CappedReply::kWebServiceCap);
}

// libcurl hands the reply over in pieces of up to 16 KiB: growing piece by
// piece, the text never reserves more than the cap.
TEST(CappedReply, GrowingPieceByPieceNeverReservesPastTheCap)
{
    const size_t cap = 3 * 1024 * 1024 + 5;
    std::string text;
    CappedReply reply(text, cap);
    const std::string piece(16384, 'x');
    size_t largest = 0;
    while (reply.Append(piece))
        largest = std::max(largest, text.capacity());
    EXPECT_EQ(cap / piece.size() * piece.size(), text.size());
    EXPECT_LE(largest, cap + 15);
}

} // namespace
} // namespace Networking
