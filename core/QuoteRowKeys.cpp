/*
 * Remembers each row's received code and name bytes, with a hash map from code to row for lookups
 * the hint does not settle. Rows are created by SetCode and SetName through At; the lookups never
 * add one.
 */
#include "QuoteRowKeys.h"

namespace Core {

int QuoteRowKeys::FindRow(std::string_view code, int hint) const
{
    if (hint >= 0 && static_cast<size_t>(hint) < rows_.size()) {
        const Row& row = rows_[static_cast<size_t>(hint)];
        if (row.codeKnown && row.code == code)
            return hint;
    }
    auto found = rowOfCode_.find(std::string(code));
    return found == rowOfCode_.end() ? -1 : found->second;
}

void QuoteRowKeys::SetCode(int row, std::string_view code)
{
    Row& entry = At(row);
    entry.code.assign(code);
    entry.codeKnown = true;
    // emplace keeps an existing entry: a code set on rows 2 and 5 maps to 2, though hint 5 still
    // finds row 5.
    rowOfCode_.emplace(entry.code, row);
}

bool QuoteRowKeys::NameIs(int row, std::string_view name) const
{
    if (row < 0 || static_cast<size_t>(row) >= rows_.size())
        return false;
    const Row& entry = rows_[static_cast<size_t>(row)];
    return entry.nameKnown && entry.name == name;
}

void QuoteRowKeys::SetName(int row, std::string_view name)
{
    Row& entry = At(row);
    entry.name.assign(name);
    entry.nameKnown = true;
}

void QuoteRowKeys::ForgetName(int row)
{
    if (row >= 0 && static_cast<size_t>(row) < rows_.size())
        rows_[static_cast<size_t>(row)].nameKnown = false;
}

void QuoteRowKeys::Clear()
{
    rows_.clear();
    rowOfCode_.clear();
}

QuoteRowKeys::Row& QuoteRowKeys::At(int row)
{
    // Row 7 in an empty cache creates eight rows, the others with nothing known. The row must not
    // be negative, and growing invalidates earlier references.
    if (static_cast<size_t>(row) >= rows_.size())
        rows_.resize(static_cast<size_t>(row) + 1);
    return rows_[static_cast<size_t>(row)];
}

} // namespace Core
