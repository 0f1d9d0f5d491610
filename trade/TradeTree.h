// The trade window's function tree as plain data: every item in insertion
// order (the seven top-level items first, then the children parent by
// parent), with its parent, its images and the panel it shows.
//
// Portable: no window code.
#pragma once

#include <span>

#include "trade/TradePanelTable.h"

namespace Views::Trade {

struct TradeTreeItem {
    const wchar_t* text;
    int parent;         // index of the top-level item in the table, kRootItem for one itself
    int image;          // of bitmap 275's images
    int selectedImage;
    TradePanelId panel; // kNoPanel: selecting it only expands it
};

inline constexpr int kRootItem = -1;
inline constexpr int kTopLevelItemCount = 7;

// In insertion order.
std::span<const TradeTreeItem> TradeTreeItems();

// Index of the item selected when the window opens ("查询功能").
int StartupTreeItem();

}  // namespace Views::Trade
