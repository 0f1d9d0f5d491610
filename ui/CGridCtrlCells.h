// The cell types of CGridCtrl's columns and their in-place editors. A cell
// formats and draws the values of its column and owns the column's editor
// window, a child of the rows window, hidden until editing begins.
#pragma once

#include <windows.h>

#include <string>

#include "ui/CGridCtrl.h"

class CGridCtrl::CCell {
public:
    CCell(CColumn* column, int type) : type(type), column(column) {}
    virtual ~CCell();
    CCell(const CCell&) = delete;
    CCell& operator=(const CCell&) = delete;

    virtual void CreateEditor(HFONT font);
    virtual std::wstring FormatValue(const VARIANT& value) const;
    virtual void MoveEditor(const RECT& rect, UINT flags);
    virtual void SetEditorValue(const VARIANT& value);
    virtual void FocusEditor();
    virtual ATL::CComVariant GetEditorValue() const;
    virtual void Draw(HDC dc, const RECT& rect, const VARIANT& value) const;
    // A cell its listener disables; the same as Draw unless the type has a
    // greyed look.
    virtual void DrawDisabled(HDC dc, const RECT& rect, const VARIANT& value) const { Draw(dc, rect, value); }
    virtual void HideEditor();

    int type;
    HWND editor = nullptr;
    CColumn* column;

    // The text a cell draws for a value: FormatValue cut to the bound of
    // shown texts, whatever the cell type. The stored value stays whole.
    std::wstring ShownText(const VARIANT& value) const;

protected:
    // value converted to the column's type, or the column's editor value.
    ATL::CComVariant ConvertedOrEditorValue(const VARIANT& value) const;
};

class CGridCtrl::CCellNone : public CGridCtrl::CCell {
public:
    explicit CCellNone(CColumn* column) : CCell(column, kCellNone) {}
};

// Editors end or cancel editing with Enter and Esc and report changes to the
// column; Enter and Esc are asked for, so a dialog's navigation leaves them.
class CGridCtrl::CEditText : public ATL::CWindowImpl<CGridCtrl::CEditText> {
public:
    explicit CEditText(CColumn* column) : column_(column) {}
    BEGIN_MSG_MAP(CEditText)
        MESSAGE_HANDLER(WM_CHAR, OnChar)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        MESSAGE_HANDLER(WM_KILLFOCUS, OnKillFocus)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

private:
    LRESULT OnChar(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnGetDlgCode(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnKillFocus(UINT, WPARAM, LPARAM, BOOL& handled);
    CColumn* column_;
};

class CGridCtrl::CCellText : public CGridCtrl::CCell {
public:
    explicit CCellText(CColumn* column) : CCell(column, kCellText), edit_(column) {}
    void CreateEditor(HFONT font) override;
    void SetEditorValue(const VARIANT& value) override;
    void FocusEditor() override;
    ATL::CComVariant GetEditorValue() const override;

private:
    CEditText edit_;
};

class CGridCtrl::CEditDropdownlist : public ATL::CWindowImpl<CGridCtrl::CEditDropdownlist> {
public:
    explicit CEditDropdownlist(CColumn* column) : column_(column) {}
    ~CEditDropdownlist() override;
    BEGIN_MSG_MAP(CEditDropdownlist)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(ATL::OCM_COMMAND, OnReflectedCommand)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

    // Empties the list, then adds the column's choices.
    void Fill();
    // Appends an item that owns its value.
    void AddItem(ATL::CComVariant* value, const wchar_t* text);
    void ReleaseItems();
    int FindItem(const VARIANT& value) const;  // searched from the last
    const ATL::CComVariant* ItemValue(int index) const;
    bool IsListOpen() const;

protected:
    LRESULT OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnGetDlgCode(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnReflectedCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    CColumn* column_;
};

class CGridCtrl::CCellDropdownlist : public CGridCtrl::CCell {
public:
    explicit CCellDropdownlist(CColumn* column) : CCellDropdownlist(column, kCellDropdownlist) {}
    void CreateEditor(HFONT font) override;
    void MoveEditor(const RECT& rect, UINT flags) override;
    void SetEditorValue(const VARIANT& value) override;
    ATL::CComVariant GetEditorValue() const override;
    void HideEditor() override;

protected:
    CCellDropdownlist(CColumn* column, int type) : CCell(column, type), combo_(column) {}
    HWND CreateCombo(HFONT font, DWORD kindStyle);
    CEditDropdownlist combo_;
};

class CGridCtrl::CEditDropdown : public CGridCtrl::CEditDropdownlist {
public:
    // The edit part of the editable combo box: Enter and Esc, and completion
    // of the typed start of an item.
    class CDropDownEdit : public ATL::CWindowImpl<CDropDownEdit> {
    public:
        explicit CDropDownEdit(CEditDropdown* combo) : combo_(combo) {}
        BEGIN_MSG_MAP(CDropDownEdit)
            MESSAGE_HANDLER(WM_CHAR, OnChar)
            MESSAGE_HANDLER(WM_KEYUP, OnKeyUp)
            MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        END_MSG_MAP()

    private:
        LRESULT OnChar(UINT, WPARAM wParam, LPARAM, BOOL& handled);
        LRESULT OnKeyUp(UINT, WPARAM wParam, LPARAM, BOOL& handled);
        LRESULT OnGetDlgCode(UINT, WPARAM, LPARAM lParam, BOOL&);
        CEditDropdown* combo_;
    };

    explicit CEditDropdown(CColumn* column) : CEditDropdownlist(column), edit(this) {}
    void SubclassEdit();
    // Selects the item the edit text begins (searched after item 0, item 0
    // last) and completes the text with the selected rest of the item.
    void CompleteTypedText();
    CColumn* Column() const { return column_; }

    CDropDownEdit edit;
};

class CGridCtrl::CCellDropdown : public CGridCtrl::CCellDropdownlist {
public:
    explicit CCellDropdown(CColumn* column) : CCellDropdownlist(column, kCellDropdown), editable_(column) {}
    void CreateEditor(HFONT font) override;
    void MoveEditor(const RECT& rect, UINT flags) override;
    void SetEditorValue(const VARIANT& value) override;
    ATL::CComVariant GetEditorValue() const override;
    void HideEditor() override;
    // Appends one item directly; it owns the value. Replaced when the
    // editors open next.
    void AddItem(ATL::CComVariant* value, const VARIANT& text);

private:
    CEditDropdown editable_;
};

class CGridCtrl::CEditDate : public ATL::CWindowImpl<CGridCtrl::CEditDate> {
public:
    explicit CEditDate(CColumn* column) : column_(column) {}
    BEGIN_MSG_MAP(CEditDate)
        MESSAGE_HANDLER(ATL::OCM_NOTIFY, OnReflectedNotify)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

private:
    LRESULT OnReflectedNotify(UINT, WPARAM, LPARAM lParam, BOOL& handled);
    CColumn* column_;
};

class CGridCtrl::CCellDate : public CGridCtrl::CCell {
public:
    CCellDate(CColumn* column, bool timeOnly) : CCell(column, timeOnly ? kCellTime : kCellDate), picker_(column) {}
    void CreateEditor(HFONT font) override;
    std::wstring FormatValue(const VARIANT& value) const override;
    void SetEditorValue(const VARIANT& value) override;
    ATL::CComVariant GetEditorValue() const override;
    bool IsTime() const { return type == kCellTime; }

private:
    CEditDate picker_;
};

// The check box and the push button: transparent, no background of their own.
class CGridCtrl::CEditCheck : public ATL::CWindowImpl<CGridCtrl::CEditCheck> {
public:
    explicit CEditCheck(CColumn* column, bool endKeys = true) : column_(column), endKeys_(endKeys) {}
    BEGIN_MSG_MAP(CEditCheck)
        MESSAGE_HANDLER(WM_CHAR, OnChar)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        MESSAGE_HANDLER(WM_KILLFOCUS, OnKillFocus)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(ATL::OCM_CTLCOLORBTN, OnReflectedColor)
        MESSAGE_HANDLER(ATL::OCM_CTLCOLORSTATIC, OnReflectedColor)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

private:
    LRESULT OnChar(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnGetDlgCode(UINT, WPARAM, LPARAM lParam, BOOL& handled);
    LRESULT OnKillFocus(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnReflectedColor(UINT, WPARAM wParam, LPARAM, BOOL&);
    CColumn* column_;
    bool endKeys_;
};

class CGridCtrl::CEditButton : public CGridCtrl::CEditCheck {
public:
    explicit CEditButton(CColumn* column) : CEditCheck(column, false) {}
};

class CGridCtrl::CCellCheck : public CGridCtrl::CCell {
public:
    explicit CCellCheck(CColumn* column) : CCell(column, kCellCheck), button_(column) {}
    void CreateEditor(HFONT font) override;
    void SetEditorValue(const VARIANT& value) override;
    ATL::CComVariant GetEditorValue() const override;
    void Draw(HDC dc, const RECT& rect, const VARIANT& value) const override;

private:
    CEditCheck button_;
};

class CGridCtrl::CCellButton : public CGridCtrl::CCell {
public:
    explicit CCellButton(CColumn* column) : CCell(column, kCellButton), button_(column) {}
    void CreateEditor(HFONT font) override;
    void SetEditorValue(const VARIANT& value) override;
    ATL::CComVariant GetEditorValue() const override;
    void Draw(HDC dc, const RECT& rect, const VARIANT& value) const override;
    void DrawDisabled(HDC dc, const RECT& rect, const VARIANT& value) const override;

private:
    void DrawButton(HDC dc, const RECT& rect, const VARIANT& value, bool enabled) const;

    CEditButton button_;
};
