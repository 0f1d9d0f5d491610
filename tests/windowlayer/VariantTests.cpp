/*
 * Pins down what the rest of the program relies on from ATL's value types: variants compare by
 * type as well as content, convert between boolean and text, and own their strings. The last test
 * checks that AtlThrow carries its HRESULT inside the exception.
 */
#include <gtest/gtest.h>

#include "windowlayer/AtlThrow.h"
#include "windowlayer/CComBSTR.h"
#include "windowlayer/CComVariant.h"

namespace {

TEST(ComVariant, EqualityNeedsTheSameTypeAndValue)
{
    EXPECT_TRUE(ATL::CComVariant(L"卖出") == ATL::CComVariant(L"卖出"));
    EXPECT_FALSE(ATL::CComVariant(L"1") == ATL::CComVariant(1));
    EXPECT_TRUE(ATL::CComVariant(2.5) == ATL::CComVariant(2.5));
    EXPECT_TRUE(ATL::CComVariant() == ATL::CComVariant());
}

TEST(ComVariant, BoolTextRoundTrip)
{
    ATL::CComVariant value(true);
    ASSERT_EQ(value.ChangeType(VT_BSTR), S_OK);
    ASSERT_EQ(value.vt, VT_BSTR);
    ATL::CComVariant back;
    // No spelling of the text is fixed here, only that it reads back as true.
    ASSERT_EQ(back.ChangeType(VT_BOOL, &value), S_OK);
    EXPECT_TRUE(back == ATL::CComVariant(true));
}

TEST(ComVariant, CopiesOwnTheirText)
{
    ATL::CComVariant original(L"abc");
    ATL::CComVariant copy(original);
    // Had the copy shared the original's pointer, the comparison below would read freed memory.
    original.Clear();
    ASSERT_EQ(copy.vt, VT_BSTR);
    EXPECT_STREQ(copy.bstrVal, L"abc");
    ATL::CComBSTR text(L"xyz");
    ATL::CComBSTR moved(std::move(text));
    EXPECT_EQ(moved.Length(), 3u);
}

TEST(AtlThrow, RaisesTheResult)
{
    try {
        ATL::AtlThrow(E_INVALIDARG);
        FAIL();
    } catch (const ATL::CAtlException& e) {
        EXPECT_EQ(e.m_hr, E_INVALIDARG);
    }
}

}  // namespace
