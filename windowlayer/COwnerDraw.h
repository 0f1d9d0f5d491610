// WTL::COwnerDraw<T>: routes WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM and
// WM_DELETEITEM, and their reflected forms, to T::DrawItem, MeasureItem,
// CompareItem and DeleteItem. Chain it from T's map.
#pragma once

#include <windows.h>

#include "windowlayer/MessageMap.h"

namespace WTL {

// Turns the four owner-draw messages and their reflected forms into typed calls on T. Each private
// handler casts lParam to the structure its message carries, then calls through a static_cast to
// T, so a method that T declares hides the default here without virtual functions. T must derive
// from COwnerDraw<T> and leave its versions reachable from this base, by making them public or
// through a friend declaration.
template <class T>
class COwnerDraw {
public:
    // Defaults for what T does not declare.
    void DrawItem(LPDRAWITEMSTRUCT) {}
    void MeasureItem(LPMEASUREITEMSTRUCT) {}
    // Zero ranks two items as equal, so a sorted control needs T's own version to get a real
    // order.
    int CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
    void DeleteItem(LPDELETEITEMSTRUCT) {}

    BEGIN_MSG_MAP(COwnerDraw)
        MESSAGE_HANDLER(WM_DRAWITEM, OnDrawItem)
        MESSAGE_HANDLER(WM_MEASUREITEM, OnMeasureItem)
        MESSAGE_HANDLER(WM_COMPAREITEM, OnCompareItem)
        MESSAGE_HANDLER(WM_DELETEITEM, OnDeleteItem)
        MESSAGE_HANDLER(ATL::OCM_DRAWITEM, OnDrawItem)
        MESSAGE_HANDLER(ATL::OCM_MEASUREITEM, OnMeasureItem)
        MESSAGE_HANDLER(ATL::OCM_COMPAREITEM, OnCompareItem)
        MESSAGE_HANDLER(ATL::OCM_DELETEITEM, OnDeleteItem)
    END_MSG_MAP()

private:
    LRESULT OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        static_cast<T*>(this)->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    }
    LRESULT OnMeasureItem(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        static_cast<T*>(this)->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    }
    LRESULT OnCompareItem(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        return static_cast<LRESULT>(static_cast<T*>(this)->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)));
    }
    LRESULT OnDeleteItem(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        static_cast<T*>(this)->DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        return TRUE;
    }
};

}  // namespace WTL
