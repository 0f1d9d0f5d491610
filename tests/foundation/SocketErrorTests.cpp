/*
 * Checks the translation of platform socket errors into the library's own small codes, and of
 * those codes into texts. A table of Winsock numbers goes through the mapping, the text lookup and
 * the socket exception, which must agree with each other. Name resolution errors have a mapping
 * and an exception type of their own, and these are tested separately.
 */
#include "foundation/SocketError.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/BaseSocket.h"
#include "foundation/IPAddress.h"

using namespace pando::Socket;

namespace {

struct Row {
    int winsock;
    int code;
    const char* text;
};

// The text for a code that has no message of its own, whether the code is 0, a gap in the
// numbering or out of range.
constexpr const char* kUndefined = "undefined or serious error";

// Different platform errors may share a code: 10036 and 10037 both give 16, and 10014 and 10022
// both give 19. An unknown number such as 12345 falls back to 0, the same as no error. 10042 has
// its own code, 29, but still the general text.
const Row kRows[] = {
    {0, 0, kUndefined},
    {12345, 0, kUndefined},
    {10050, 1, "The network is down"},
    {10024, 2, "No more sockets available"},
    {10055, 3, "There was insufficient system memory to complete the operation"},
    {10049, 4, "The address is not available to use"},
    {10056, 5, "The socket is already connected"},
    {10057, 6, "The socket is not connected"},
    {10061, 7, "The connection was refused"},
    {10051, 8, "The destination network is unreachable"},
    {10052, 9, "The network connection has been reset"},
    {10065, 11, "The host is unreachable"},
    {10064, 12, "The host is down"},
    {10053, 13, "The network connection has been aborted due to software error"},
    {10054, 14, "Connection has been closed by the other side"},
    {10035, 15, "Nonblocking socket operation would have blocked"},
    {10036, 16, "This operation is already in progress"},
    {10037, 16, "This operation is already in progress"},
    {10004, 17, "Operation was interrupted"},
    {10013, 18, "Access to this operation was denied"},
    {10014, 19, "Operation has an invalid parameter"},
    {10022, 19, "Operation has an invalid parameter"},
    {10047, 20, "The operation is not supported by the address family"},
    {10046, 21, "The protocol family is not supported"},
    {10043, 22, "The protocol is not supported"},
    {10041, 23, "The socket type is not supported"},
    {10045, 24, "The operation is not supported"},
    {10044, 25, "Socket type is invalid"},
    {10038, 26, "The socket was not valid"},
    {10039, 27, "A destination address is required"},
    {10040, 28, "The message was too long"},
    {10042, 29, kUndefined},
    {10048, 31, "The address is already in use"},
    {10060, 32, "The connection timed out"},
    {10058, 33, "The socket has already been shut down"},
};

} // namespace

TEST(SocketError, PlatformErrorsMapToLibraryCodesAndTexts)
{
    for (const Row& row : kRows) {
        // The mapped code feeds both text checks below, so a wrong mapping shows up in them too.
        // The platform number is printed to identify the row.
        const int code = SocketErrorCodeFor(row.winsock);
        EXPECT_EQ(code, row.code) << row.winsock;
        EXPECT_STREQ(SocketErrorText(code), row.text) << row.winsock;
        EXPECT_STREQ(BaseSocket::Exception(code).what(), row.text) << row.winsock;
    }
}

TEST(SocketError, CodesWithoutPlatformErrorKeepTheirTexts)
{
    // 10 and 30 are gaps that no row of the table maps to.
    EXPECT_STREQ(SocketErrorText(10), kUndefined);
    EXPECT_STREQ(SocketErrorText(30), kUndefined);
    // No row of the table leads to this code, yet it has a text.
    EXPECT_STREQ(SocketErrorText(34), "The manager has reached its maximum number of sockets");
    // One past the highest code with a text; with -1 below it checks that the lookup is bounded at
    // both ends.
    EXPECT_STREQ(SocketErrorText(35), kUndefined);
    EXPECT_STREQ(SocketErrorText(-1), kUndefined);
}

// These codes are numbered independently of the socket codes: 1 means a failed lookup here but
// "The network is down" there. A code must therefore stay with the exception type it was made for.
TEST(SocketError, ResolutionErrorsMapToTheirCodes)
{
    const struct {
        int platform;
        int code;
        const char* text;
    } rows[] = {
        {11001, 1, "DNS lookup is not found"},
        {11002, 2, "Host not found due to error; try again"},
        {11004, 3, "Address found, but has no valid data"},
        {11003, 0, "Unknown error"},
        {0, 0, "Unknown error"},
    };
    for (const auto& row : rows) {
        const int code = IPAddress::Exception::CodeForPlatformError(row.platform);
        EXPECT_EQ(code, row.code) << row.platform;
        EXPECT_STREQ(IPAddress::Exception(code).what(), row.text) << row.platform;
    }
}
