// Selection and in-place editing of the grid, its columns and rows, and the
// listener's defaults.
#include <windows.h>

#include <string>

#include "core/Logger.h"
#include "ui/CGridCtrl.h"
#include "ui/CGridCtrlCells.h"
#include "ui/GridValueText.h"

namespace {

// Empty and null values compare as one.
ATL::CComVariant NullWhenEmpty(const VARIANT& value)
{
    ATL::CComVariant result(value);
    // ATL's comparison finds variants of different types unequal, so a VT_EMPTY value would look
    // changed beside a VT_NULL one. Neither type carries data, so changing the type tag is enough.
    if (result.vt == VT_EMPTY) {
        result.vt = VT_NULL;
    }
    return result;
}

}  // namespace

// Selection.

bool CGridCtrl::CGrid::SelectRow(int row)
{
    const int id = owner->GetControlId();
    // The listener can refuse before anything has changed. It sees the row as asked for, while
    // OnRowChanged gets the row after the range check.
    if (listener && !listener->OnRowChanging(owner, id, row)) {
        return false;
    }
    // This must come before selectedRow changes, because CommitEdit writes the editors' values to
    // the row selected at that moment. A listener that refuses to end the edit also stops the
    // selection.
    if (!EndEdit(false)) {
        return false;
    }
    // With 5 rows, row 4 is kept, while 5 or -1 clears the selection.
    selectedRow = (row >= 0 && row < GetRowCount()) ? row : -1;
    if (selectedRow >= 0) {
        owner->EnsureVisible(selectedRow);
    }
    if (m_hWnd) {
        Invalidate();
    }
    if (listener) {
        listener->OnRowChanged(owner, id, selectedRow);
    }
    return true;
}

// Editing.

void CGridCtrl::CGrid::BeginEdit(int row, int column)
{
    if (editing) {
        return;
    }
    if (column < 0) {
        column = 0;
    }
    if (row < 0) {
        row = selectedRow;
        if (row == -1) {
            return;
        }
    }
    // Called before the read-only check, so a listener hears of the attempt even when the grid
    // opens no editor.
    if (listener) {
        listener->OnEditBeginning(owner, owner->GetControlId(), row);
    }
    if (flags & kReadOnly) {
        return;
    }
    // The editors sit on the selected row and load the values of the row asked
    // for; without both rows there is nothing to edit.
    if (!IsRow(row) || !HasSelectedRow()) {
        g_logger.Write("CGridCtrl::BeginEdit: row " + std::to_string(row) + " or selected row " +
                       std::to_string(selectedRow) + " is not one of the " + std::to_string(GetRowCount()) +
                       " rows; no editor opened.");
        return;
    }
    MoveEditors(SWP_SHOWWINDOW);
    bool focused = false;
    for (int i = 0; i < GetColumnCount(); ++i) {
        CColumn& current = *columns[i];
        if (current.type == kCellNone) {
            continue;
        }
        const ATL::CComVariant value = rows[row]->GetValue(i);
        // A column without a cell has no editor. Its value is parked in editorValue, which
        // CommitEdit then compares with itself and finds unchanged.
        if (!current.cell) {
            current.editorValue = value;
            continue;
        }
        current.cell->SetEditorValue(value);
        // Focus goes to the first column at or after the one asked for that has a cell and is not
        // kCellNone. If column 1 is kCellNone and column 2 has a cell, asking for 1 focuses 2.
        if (!focused && i >= column) {
            current.cell->FocusEditor();
            focused = true;
        }
    }
    // Set after the loop, so an EndEdit that arrives while the editors are loading returns at once
    // and commits nothing.
    editing = true;
    if (listener) {
        listener->OnEditBegun(owner, owner->GetControlId(), selectedRow);
    }
}

// Returns false when the listener refuses, and the editors then stay open. Cancelling neither asks
// the listener nor writes a value.
bool CGridCtrl::CGrid::EndEdit(bool cancel)
{
    if (!editing) {
        return true;
    }
    if (!cancel) {
        if (listener && !listener->OnEditEnding(owner, owner->GetControlId())) {
            return false;
        }
        CommitEdit();
    }
    for (const auto& column : columns) {
        if (column->cell) {
            column->cell->HideEditor();
        }
    }
    editing = false;
    // Takes the focus back from the editors, so that the grid's own keys work again.
    if (m_hWnd) {
        SetFocus();
    }
    return true;
}

// Writes the values that differ from editorValue to the selected row and returns whether there
// were any. The editors stay open; closing them is left to EndEdit. Unchanged cells are not stored
// again, so a row without changes is not marked as modified.
bool CGridCtrl::CGrid::CommitEdit()
{
    if ((flags & kReadOnly) || !HasSelectedRow()) {
        return false;
    }
    bool changed = false;
    for (int i = 0; i < GetColumnCount(); ++i) {
        CColumn& column = *columns[i];
        if (column.type == kCellNone) {
            continue;
        }
        const ATL::CComVariant now = NullWhenEmpty(column.cell ? column.cell->GetEditorValue() : column.editorValue);
        const ATL::CComVariant before = NullWhenEmpty(column.editorValue);
        if (now != before) {
            owner->SetCellValue(selectedRow, i, now);
            rows[selectedRow]->modified = true;
            changed = true;
        }
    }
    return changed;
}

void CGridCtrl::CGrid::MoveEditors(UINT flags)
{
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (columns[i]->cell) {
            columns[i]->cell->MoveEditor(GetCellRect(selectedRow, i, true), flags);
        }
    }
}

// Columns.

CGridCtrl::CColumn::CColumn(CGrid* owner) : owner(owner) {}

// Defined here, where CCell is a complete type, because destroying a column also destroys its
// cell.
CGridCtrl::CColumn::~CColumn() = default;

void CGridCtrl::CColumn::CreateCell()
{
    switch (type) {
    case kCellNone: cell = std::make_unique<CCellNone>(this); break;
    case kCellText: cell = std::make_unique<CCellText>(this); break;
    case kCellDropdownlist: cell = std::make_unique<CCellDropdownlist>(this); break;
    case kCellDropdown: cell = std::make_unique<CCellDropdown>(this); break;
    case kCellDate: cell = std::make_unique<CCellDate>(this, false); break;
    case kCellTime: cell = std::make_unique<CCellDate>(this, true); break;
    case kCellCheck: cell = std::make_unique<CCellCheck>(this); break;
    case kCellButton: cell = std::make_unique<CCellButton>(this); break;
    // A column of another type gets no cell: PaintRow draws no value for it, and editing carries
    // its value through editorValue.
    default: cell.reset(); return;
    }
    cell->CreateEditor(owner->font);
}

void CGridCtrl::CColumn::AddChoice(const VARIANT& value, const VARIANT& text)
{
    choices.push_back(Choice{ATL::CComVariant(value), ATL::CComVariant(text)});
}

// Tells the listener of a change still pending in the editor. The row itself is not written here
// but in CommitEdit.
void CGridCtrl::CColumn::NotifyEdited()
{
    if (!cell || !owner->listener) {
        return;
    }
    ATL::CComVariant value = cell->GetEditorValue();
    if (NullWhenEmpty(value) == NullWhenEmpty(editorValue)) {
        return;
    }
    // The listener receives a blank value as an empty string, not as null.
    if (GridValueText::IsEmptyOrNull(value)) {
        value = ATL::CComVariant(L"");
    }
    VARIANT handedOver;
    ::VariantInit(&handedOver);
    // Detach moves the data out without copying it, so the listener now owns the value and must
    // clear it.
    value.Detach(&handedOver);
    owner->listener->OnCellEdited(owner->owner, owner->owner->GetControlId(), name, handedOver);
}

// Rows.

CGridCtrl::CRow::CRow(CGrid* owner, int columnCount)
    : values(static_cast<size_t>(columnCount)), shownParts(static_cast<size_t>(columnCount)), owner(owner)
{
    itemData = ATL::CComVariant(0, VT_INT);
}

void CGridCtrl::CRow::SetValue(int column, const VARIANT& value)
{
    if (!owner->IsColumn(column)) {
        g_logger.Write("CGridCtrl::CRow::SetValue: column " + std::to_string(column) + " is not one of the " +
                       std::to_string(owner->GetColumnCount()) + " columns; nothing written.");
        return;
    }
    // A row can hold fewer values than the grid has columns. With 2 values, writing column 4 grows
    // both vectors to 5, and the skipped entries stay VT_EMPTY. The two must keep the same size,
    // as both are indexed by column below.
    if (column >= static_cast<int>(values.size())) {
        values.resize(static_cast<size_t>(column) + 1);
        shownParts.resize(values.size());
    }
    Store(column, value);
    // Taken from the stored value, after its conversion to the column's type, so Store has to run
    // first.
    shownParts[column] = GridValueText::ShownPart(values[column]);
}

void CGridCtrl::CRow::Store(int column, const VARIANT& value)
{
    ATL::CComVariant& stored = values[column];
    // Blank values are stored as VT_NULL whatever the column's type, without trying a conversion.
    if (GridValueText::IsEmptyOrNull(value)) {
        stored.Clear();
        stored.vt = VT_NULL;
        return;
    }
    const CColumn& owning = *owner->columns[column];
    ATL::CComVariant converted;
    // Text such as "abc" does not convert to a number type. The cell then takes the column's
    // editorValue, and the caller is not told other than by the beep.
    if (FAILED(converted.ChangeType(owning.valueType, &value))) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        stored = owning.editorValue;
        return;
    }
    stored = converted;
}

ATL::CComVariant CGridCtrl::CRow::GetValue(int column) const
{
    if (column < 0 || column >= static_cast<int>(values.size()) || !owner->IsColumn(column)) {
        return ATL::CComVariant();
    }
    return Converted(column, values[column]);
}

ATL::CComVariant CGridCtrl::CRow::GetShownValue(int column) const
{
    if (column < 0 || column >= static_cast<int>(values.size()) || !owner->IsColumn(column)) {
        return ATL::CComVariant();
    }
    // A VT_EMPTY entry in shownParts means that nothing was cut and the stored value is used
    // whole.
    const bool cut = static_cast<size_t>(column) < shownParts.size() && shownParts[column].vt != VT_EMPTY;
    return Converted(column, cut ? shownParts[column] : values[column]);
}

ATL::CComVariant CGridCtrl::CRow::Converted(int column, const VARIANT& stored) const
{
    // Works on a copy, so a failed conversion returns null and leaves the row's value as it was.
    // Converting on each read makes the result follow the column's present valueType.
    ATL::CComVariant value(stored);
    if (GridValueText::IsEmptyOrNull(value)) {
        return value;
    }
    if (FAILED(value.ChangeType(owner->columns[column]->valueType))) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        value.Clear();
        value.vt = VT_NULL;
    }
    return value;
}

// The listener's defaults.

bool CGridCtrl::CListener::OnRowChanging(CGridCtrl*, int, int) { return true; }
void CGridCtrl::CListener::OnRowChanged(CGridCtrl*, int, int) {}
void CGridCtrl::CListener::OnEditBegun(CGridCtrl*, int, int) {}
bool CGridCtrl::CListener::OnRowDeleting(CGridCtrl*, int, int) { return true; }
void CGridCtrl::CListener::OnRowAdded(CGridCtrl*, int, int) {}
// Frees the value that NotifyEdited detached; an override takes over this duty.
void CGridCtrl::CListener::OnCellEdited(CGridCtrl*, int, const wchar_t*, VARIANT value) { ::VariantClear(&value); }
void CGridCtrl::CListener::OnEditBeginning(CGridCtrl*, int, int) {}
// kDefaultColor makes PaintRow keep the colours of the row.
COLORREF CGridCtrl::CListener::GetCellBkColor(CGridCtrl*, int, int, const wchar_t*) { return kDefaultColor; }
COLORREF CGridCtrl::CListener::GetCellTextColor(CGridCtrl*, int, int, const wchar_t*) { return kDefaultColor; }
bool CGridCtrl::CListener::IsCellEnabled(CGridCtrl*, int, int, const wchar_t*) { return true; }
bool CGridCtrl::CListener::OnEditEnding(CGridCtrl*, int) { return true; }
void CGridCtrl::CListener::OnDblClick(CGridCtrl*, int, int) {}
void CGridCtrl::CListener::OnClick(CGridCtrl*, int, int, int) {}
