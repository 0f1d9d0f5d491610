// The texts of an order's status and of the direction of an order or deal,
// as every order list shows them; values outside the tables show "--".
#pragma once

#include <string>

namespace Views::Trade {

// 0 "--", 1 "无效", 2 "已报", 3 "部分成交", 4 "已成", 5 "部撤", 6 "已撤".
const wchar_t* OrderStatusText(int status);
// 0 "--", 1 "买", 2 "卖", 3 "撤".
const wchar_t* OrderDirectionText(int orderType);

}  // namespace Views::Trade
