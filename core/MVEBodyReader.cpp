/*
 * Cuts counted strings out of a frame's body as views and converts them to wide text in a separate
 * step.
 */
#include "MVEBodyReader.h"

#include "foundation/TextConversion.h"
#include "foundation/TextCut.h"

namespace Networking {

std::string_view MVEBodyReader::ReadText()
{
    uint32_t count = ReadU32();
    const unsigned char* bytes = Take(count);
    if (!bytes || count == 0)
        return std::string_view();
    std::string_view text(reinterpret_cast<const char*>(bytes), count);
    // Without a zero byte find returns npos, and substr then keeps the whole text.
    return text.substr(0, text.find('\0'));
}

std::wstring MVEBodyReader::ReadString()
{
    return TextOf(ReadText());
}

std::wstring TextOf(std::string_view bytes)
{
    return bytes.empty() ? std::wstring() : pando::Utility::Utf8ToWide(bytes);
}

std::wstring NameOf(std::string_view bytes)
{
    return pando::Utility::ShownText(TextOf(bytes));
}

} // namespace Networking
