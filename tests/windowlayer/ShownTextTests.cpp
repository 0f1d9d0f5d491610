// Texts past the bound of shown texts, given to a control through each of the
// layer's text and row setters, arrive cut; texts within it arrive whole.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "foundation/TextCut.h"
#include "windowlayer/CComboBox.h"
#include "windowlayer/CListBox.h"
#include "windowlayer/CWinDataExchange.h"
#include "windowlayer/CWindow.h"

namespace {

// Gives texts of three lengths to real controls through each setter in a table and compares what
// the control then holds. Every row names a control class, its style and a function that both sets
// the text and reads it back, so one test body serves all of them. ControlHost supplies the
// windows: a hidden parent with a single child, destroyed together at the end of each row.
// ControlHost is also the data-exchange owner, which lets the DDX setter run on the same child.
constexpr int kControlId = 100;
constexpr std::size_t kBound = pando::Utility::kShownTextLimit;

// A hidden window holding one control of a class; a data-exchange owner for
// the DDX case.
class ControlHost : public ATL::CWindow, public WTL::CWinDataExchange<ControlHost> {
public:
    ControlHost(const wchar_t* controlClass, DWORD style)
    {
        // Created without WS_VISIBLE, so nothing appears on the screen even though the child has
        // that style.
        m_hWnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
        // For a child window the menu argument carries the control id, which SetDlgItemText and
        // DDX_Text need to find it.
        control = ::CreateWindowExW(0, controlClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 300, 200, m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId)),
                                    ::GetModuleHandleW(nullptr), nullptr);
    }
    // Destroying the parent takes the child with it. Copying is disabled because a copy's
    // destructor would destroy the same window again.
    ~ControlHost() { ::DestroyWindow(m_hWnd); }
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

    HWND control = nullptr;
};

std::wstring ComboRow(HWND combo, int row)
{
    // The reported length leaves out the terminating null that CB_GETLBTEXT also writes, hence the
    // extra character; the resize below then trims the string to the count actually copied.
    std::wstring text(static_cast<std::size_t>(::SendMessageW(combo, CB_GETLBTEXTLEN, row, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::SendMessageW(combo, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

std::wstring ListRow(HWND list, int row)
{
    // Sized as in ComboRow, with one extra character for the null.
    std::wstring text(static_cast<std::size_t>(::SendMessageW(list, LB_GETTEXTLEN, row, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

struct SetterCase {
    const char* name;
    const wchar_t* controlClass;
    DWORD style;
    // Gives the text to the control and reads back what the control holds.
    std::function<std::wstring(ControlHost&, const std::wstring&)> giveAndRead;
};

// The styles select the path under test: CBS_DROPDOWN has an edit field that can take the text,
// while the CBS_DROPDOWNLIST rows go into the list. CBS_SORT and LBS_SORT make the control choose
// the position itself.
const SetterCase kSetters[] = {
    {"SetWindowText on an edit", L"EDIT", ES_AUTOHSCROLL,
     [](ControlHost& host, const std::wstring& text) {
         ATL::CWindow(host.control).SetWindowText(text.c_str());
         return ATL::WindowText(host.control);
     }},
    {"SetWindowText on a label", L"STATIC", 0,
     [](ControlHost& host, const std::wstring& text) {
         ATL::CWindow(host.control).SetWindowText(text.c_str());
         return ATL::WindowText(host.control);
     }},
    {"SetDlgItemText on an edit", L"EDIT", ES_AUTOHSCROLL,
     [](ControlHost& host, const std::wstring& text) {
         host.SetDlgItemText(kControlId, text.c_str());
         return ATL::WindowText(host.control);
     }},
    {"DDX_Text loading an edit", L"EDIT", ES_AUTOHSCROLL,
     [](ControlHost& host, const std::wstring& text) {
         CStringW value(text.c_str());
         // FALSE is the loading direction, from the variable into the control.
         host.DDX_Text(kControlId, value, FALSE);
         return ATL::WindowText(host.control);
     }},
    {"SetWindowText on a combo box's edit", L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL,
     [](ControlHost& host, const std::wstring& text) {
         ATL::CWindow(host.control).SetWindowText(text.c_str());
         return ATL::WindowText(host.control);
     }},
    {"CComboBox::AddString into a sorted list", L"COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT,
     [](ControlHost& host, const std::wstring& text) {
         // In a sorted list the new row can land anywhere, so the returned index is the only
         // reliable way back to it.
         const int row = WTL::CComboBox(host.control).AddString(text.c_str());
         return ComboRow(host.control, row);
     }},
    {"CComboBox::InsertString", L"COMBOBOX", CBS_DROPDOWNLIST,
     [](ControlHost& host, const std::wstring& text) {
         // Row 0 is always the newest text here, because rows from the earlier calls on the same
         // control move down.
         const int row = WTL::CComboBox(host.control).InsertString(0, text.c_str());
         return ComboRow(host.control, row);
     }},
    {"CListBox::AddString into a sorted list", L"LISTBOX", LBS_SORT,
     [](ControlHost& host, const std::wstring& text) {
         const int row = WTL::CListBox(host.control).AddString(text.c_str());
         return ListRow(host.control, row);
     }},
    {"CListBox::InsertString", L"LISTBOX", 0,
     [](ControlHost& host, const std::wstring& text) {
         const int row = WTL::CListBox(host.control).InsertString(0, text.c_str());
         return ListRow(host.control, row);
     }},
};

std::wstring NameOfLength(std::size_t length)
{
    // Seven characters of one UTF-16 unit each, so cutting at any length never splits a surrogate
    // pair.
    const std::wstring pattern = L"山水册页abc";
    std::wstring text;
    while (text.size() < length) {
        text += pattern;
    }
    // Whole patterns overshoot: for a length of 10 the loop stops at 14 and this trims the rest.
    text.resize(length);
    return text;
}

TEST(ShownText, EverySetterCutsATextPastTheBoundAndKeepsOneWithinIt)
{
    // The longest text that must still arrive whole; one that was cut here would show an
    // off-by-one in the bound.
    const std::wstring atBound = NameOfLength(kBound);
    const std::wstring pastBound = NameOfLength(32000);
    // One character gives way to the mark, so with a one-character mark the shown text is exactly
    // kBound long.
    const std::wstring cut = pastBound.substr(0, kBound - 1) + pando::Utility::kCutMark;
    for (const SetterCase& setter : kSetters) {
        ControlHost host(setter.controlClass, setter.style);
        ASSERT_NE(host.control, nullptr) << setter.name;
        EXPECT_EQ(setter.giveAndRead(host, L"山水册页"), L"山水册页") << setter.name;
        EXPECT_TRUE(setter.giveAndRead(host, atBound) == atBound) << setter.name;
        const std::wstring shown = setter.giveAndRead(host, pastBound);
        // Compared inside EXPECT_TRUE so that a failure prints the length instead of two very long
        // strings.
        EXPECT_TRUE(shown == cut) << setter.name << ": " << shown.size() << " characters shown";
    }
}

TEST(ShownText, NullIsEmpty)
{
    // Setters can be handed a null pointer; it has to become an empty text instead of being read.
    EXPECT_EQ(ATL::ShownText(nullptr), L"");
}

}  // namespace
