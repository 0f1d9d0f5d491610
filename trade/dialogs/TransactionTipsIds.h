// Control ids of the delivery reminder (377). Shared by the code and
// resources/trade.rc.
#pragma once

#define IDC_TIPS_RECEIVER 1126
#define IDC_TIPS_CLOSE 1134
#define IDC_TIPS_ADDRESS 1260
#define IDC_TIPS_GRID_PLACE 1448
#define IDC_TIPS_TITLE 1449
#define IDC_TIPS_TEXT 1450
#define IDC_TIPS_PHONE 1451
