// Utils::ComboRows: the rows of a combo box that stand for values sent back
// whole. A row shows its text as the window layer's setters cut it; what it
// stands for is kept here, the row holding its index as item data, so that
// neither a cut text nor the box's sorting changes which value a row gives.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace Utils {

class ComboRows {
public:
    struct Row {
        std::wstring text;   // what the row shows, whole
        std::wstring value;  // what it stands for
    };

    void Attach(HWND combo) { combo_ = combo; }
    HWND Combo() const { return combo_; }

    // Empties the box (list and text) and the rows.
    void Clear();
    // Adds a row (where a sorted box sorts it); its index in the box, or
    // CB_ERR.
    int Add(const std::wstring& text, const std::wstring& value);

    // The row selected in the box; null when none is.
    const Row* Selected() const;
    // The row selected, while the box shows that row's text (an editable
    // box's text may have been typed over it); null otherwise.
    const Row* Chosen() const;
    // Selects the first row, in the box's order, whose value (or text) is
    // the one given; false, the selection left as it was, when none is.
    bool SelectValue(const std::wstring& value);
    bool SelectText(const std::wstring& text);

    // Writes a text into an editable box's edit through the window layer's
    // setter, keeping it whole for Text().
    void SetText(const std::wstring& text);
    // What the box holds, whole: the chosen row's text, the text written by
    // SetText while the box still shows it, or what was typed.
    std::wstring Text() const;

private:
    const Row* RowAt(LRESULT index) const;
    bool Select(bool (*matches)(const Row&, const std::wstring&), const std::wstring& wanted);

    HWND combo_ = nullptr;
    std::vector<Row> rows_;
    std::wstring textSet_;
};

}  // namespace Utils
