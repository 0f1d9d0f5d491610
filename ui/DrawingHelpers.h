// Small GDI helpers shared by the views and dialogs: a solid fill, the
// height of an owner-drawn item, an object selection that undoes itself, and
// a memory device context with its bitmap.
#pragma once

#include <windows.h>

namespace Utils {

void FillSolidRect(HDC dc, const RECT& rect, COLORREF colour);

// The height of an owner-drawn item of a dialog: a menu's item is as high as
// the menu bar, a control's as its text.
void MeasureOwnerDrawnItem(HWND dialog, MEASUREITEMSTRUCT& item);

// Selects a GDI object into a device context and selects the previous one
// back when it goes out of scope (the object itself is not deleted).
class ScopedSelectObject {
public:
    ScopedSelectObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~ScopedSelectObject() { ::SelectObject(dc_, previous_); }
    ScopedSelectObject(const ScopedSelectObject&) = delete;
    ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A memory device context compatible with `reference`, holding a bitmap of
// width by height pixels; both are deleted with the object.
class MemoryCanvas {
public:
    MemoryCanvas(HDC reference, int width, int height);
    ~MemoryCanvas();
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC dc() const { return dc_; }
    bool IsValid() const { return dc_ != nullptr && bitmap_ != nullptr; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace Utils
