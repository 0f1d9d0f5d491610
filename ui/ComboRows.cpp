/*
 * Ties each entry of a combo box to a text and value pair by storing the pair's position in rows_
 * as the entry's item data. Add extends box and rows_ together, Clear empties both, and every
 * lookup goes from a box index through RowAt to rows_. Chosen and Text also compare what the
 * window shows with the stored strings, to tell whether these still describe it.
 */
#include "ui/ComboRows.h"

#include "foundation/TextCut.h"
#include "windowlayer/CComboBox.h"

namespace Utils {

void ComboRows::Clear()
{
    ::SendMessageW(combo_, CB_RESETCONTENT, 0, 0);
    rows_.clear();
    textSet_.clear();
}

int ComboRows::Add(const std::wstring& text, const std::wstring& value)
{
    const int index = WTL::CComboBox(combo_).AddString(text.c_str());
    // CB_ERR and CB_ERRSPACE are both negative; returning here leaves rows_ without a pair that no
    // entry points to.
    if (index < 0)
        return CB_ERR;
    ::SendMessageW(combo_, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(rows_.size()));
    // The item data was set to the size before this push, which is the new pair's position. In a
    // sorted box, "B" then "A" leaves "A" at index 0 with data 1.
    rows_.push_back({text, value});
    return index;
}

const ComboRows::Row* ComboRows::RowAt(LRESULT index) const
{
    if (index < 0)
        return nullptr;
    const LRESULT data = ::SendMessageW(combo_, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    if (data < 0 || static_cast<std::size_t>(data) >= rows_.size())
        return nullptr;
    // Points into the vector, so the next Add or Clear may invalidate it.
    return &rows_[static_cast<std::size_t>(data)];
}

const ComboRows::Row* ComboRows::Selected() const
{
    return RowAt(::SendMessageW(combo_, CB_GETCURSEL, 0, 0));
}

const ComboRows::Row* ComboRows::Chosen() const
{
    const Row* row = Selected();
    if (row == nullptr || ATL::WindowText(combo_) != ATL::ShownText(row->text.c_str()))
        return nullptr;
    return row;
}

bool ComboRows::Select(bool (*matches)(const Row&, const std::wstring&), const std::wstring& wanted)
{
    const LRESULT count = ::SendMessageW(combo_, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        const Row* row = RowAt(index);
        if (row != nullptr && matches(*row, wanted)) {
            ::SendMessageW(combo_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
            return true;
        }
    }
    return false;
}

bool ComboRows::SelectValue(const std::wstring& value)
{
    return Select([](const Row& row, const std::wstring& wanted) { return row.value == wanted; }, value);
}

bool ComboRows::SelectText(const std::wstring& text)
{
    return Select([](const Row& row, const std::wstring& wanted) { return row.text == wanted; }, text);
}

void ComboRows::SetText(const std::wstring& text)
{
    textSet_ = text;
    ATL::CWindow(combo_).SetWindowText(text.c_str());
}

std::wstring ComboRows::Text() const
{
    if (const Row* row = Chosen())
        return row->text;
    return pando::Utility::WholeIfUnchanged(ATL::WindowText(combo_), textSet_);
}

}  // namespace Utils
