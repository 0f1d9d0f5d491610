/*
 * Checks how addresses are built from text and how they are stored. The strict dotted parser must
 * accept four numbers and nothing around them, and the constructor must handle "*" and numeric
 * hosts. The value is kept in network byte order, which is checked in memory as well as through
 * the text.
 */
#include "foundation/IPAddress.h"

#include <cstring>

#include <gtest/gtest.h>

using pando::Socket::IPAddress;

TEST(IPAddress, StarIsTheAnyAddressWithoutLookup)
{
    EXPECT_EQ(IPAddress("*").NetworkOrder(), 0u);
}

TEST(IPAddress, DottedTextsParseToNetworkOrder)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"127.0.0.1", true},
        {"10.0.0.5", true},
        {"255.255.255.255", true},
        {"0.0.0.0", true},
        {"", false},
        {"127.0.0", false},
        {"127.0.0.1.5", false},
        {"256.0.0.1", false},
        {"1.2.3.4567", false},
        {"a.b.c.d", false},
        {"quotes.example", false},
        {"127.0.0.1 ", false},
    };
    for (const auto& c : cases) {
        // A recognisable start value shows that a failed parse leaves the address untouched.
        IPAddress address(0x01020304u);
        EXPECT_EQ(IPAddress::ParseDotted(c.text, address), c.valid) << c.text;
        // A valid text must also come back unchanged, which checks the order of the four bytes.
        if (c.valid)
            EXPECT_EQ(address.ToString(), c.text);
        else
            EXPECT_EQ(address.NetworkOrder(), 0x01020304u) << c.text;
    }
}

TEST(IPAddress, FirstTextByteIsFirstInMemory)
{
    IPAddress address;
    ASSERT_TRUE(IPAddress::ParseDotted("127.0.0.1", address));
    const uint32_t networkOrder = address.NetworkOrder();
    unsigned char bytes[4];
    // Copying the bytes looks at the layout in memory, so the expectation holds on hosts of either
    // byte order.
    std::memcpy(bytes, &networkOrder, sizeof bytes);
    EXPECT_EQ(bytes[0], 127);
    EXPECT_EQ(bytes[3], 1);
}

TEST(IPAddress, NumericHostResolvesWithoutNameService)
{
    EXPECT_EQ(IPAddress("127.0.0.1").ToString(), "127.0.0.1");
}
