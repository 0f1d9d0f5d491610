#pragma once
// What the quote rows looked like on the wire: for each row the bytes of its
// code and of its name as last received, so that a quote list finds a
// record's row by comparing bytes and turns a name into text only when its
// bytes changed (names rarely do). A cache beside the rows: the rows' wide
// codes stay the truth, and a row whose name came from elsewhere has none.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Core {

class QuoteRowKeys {
public:
    // The row whose code was received as these bytes, or -1 when none is
    // known; `hint` is tried first (the row of the same place in the last
    // list, usually).
    int FindRow(std::string_view code, int hint) const;
    // The code bytes of a row, known from now on.
    void SetCode(int row, std::string_view code);
    // Whether the row's name is the text of these bytes.
    bool NameIs(int row, std::string_view name) const;
    void SetName(int row, std::string_view name);
    // The row's name came from elsewhere: its bytes are not known.
    void ForgetName(int row);
    // The rows are gone.
    void Clear();

private:
    struct Row {
        std::string code;
        std::string name;
        bool codeKnown = false;
        bool nameKnown = false;
    };
    Row& At(int row);

    std::vector<Row> rows_;
    std::unordered_map<std::string, int> rowOfCode_;
};

} // namespace Core
