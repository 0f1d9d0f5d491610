// The cancel list's columns: title, width and cell kind, left to right.
#pragma once

#include "ui/CGridCtrl.h"

namespace Views::Trade {

// One column of the grid; its place in the table below is its column index.
struct CancelListColumn {
    const wchar_t* title;
    int width;
    int type;
};

// The panel addresses columns by number, so order matters here: kCheckColumn 0, kDirectionColumn 6
// and kButtonColumn 13 must stay on "选择", "买卖方向" and "操作".
inline constexpr CancelListColumn kCancelListColumns[] = {
    {L"选择", 50, CGridCtrl::kCellCheck},    {L"订单号", 100, CGridCtrl::kCellNone},
    {L"订单时间", 120, CGridCtrl::kCellNone}, {L"订单状态", 100, CGridCtrl::kCellNone},
    {L"商品代码", 100, CGridCtrl::kCellNone}, {L"商品名称", 100, CGridCtrl::kCellNone},
    {L"买卖方向", 100, CGridCtrl::kCellNone}, {L"下单价格", 100, CGridCtrl::kCellNone},
    {L"下单数量", 100, CGridCtrl::kCellNone}, {L"冻结金额", 100, CGridCtrl::kCellNone},
    {L"成交价格", 100, CGridCtrl::kCellNone}, {L"成交数量", 100, CGridCtrl::kCellNone},
    {L"服务费", 100, CGridCtrl::kCellNone},   {L"操作", 80, CGridCtrl::kCellButton},
};

}  // namespace Views::Trade
