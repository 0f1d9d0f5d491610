#include "CappedReply.h"

#include <algorithm>

namespace Networking {

CappedReply::CappedReply(std::string& text, size_t cap)
    : text_(text), cap_(cap)
{
}

bool CappedReply::Append(std::string_view bytes)
{
    if (refused_ || bytes.size() > cap_ - std::min(cap_, text_.size())) {
        refused_ = true;
        return false;
    }
    const size_t needed = text_.size() + bytes.size();
    if (needed > text_.capacity()) {
        // The string's own growth (also that of reserve) doubles, past the
        // cap; a new string reserves just what it is asked for.
        std::string grown;
        grown.reserve(std::min(cap_, std::max(needed, 2 * text_.capacity())));
        grown.append(text_);
        text_.swap(grown);
    }
    text_.append(bytes);
    return true;
}

} // namespace Networking
