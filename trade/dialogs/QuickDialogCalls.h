// Dialogs::QuickDialogCalls: the journal of the stand-in quick order
// dialogs. Until the order dialogs are built, CShortCutBuyDlg and
// CShortCutSellDlg write every call they receive here ("buy created 200003",
// "buy UpdateQuote", "sell closed", ...), so tests see the order in which
// the chart window uses them.
#pragma once

#include <string>
#include <vector>

namespace Dialogs {

class QuickDialogCalls {
public:
    static std::vector<std::string>& Journal()
    {
        static std::vector<std::string> journal;
        return journal;
    }
    static void Note(const std::string& line) { Journal().push_back(line); }
    static std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(Journal());
        return taken;
    }
};

}  // namespace Dialogs
