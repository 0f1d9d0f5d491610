// Control ids of the points-to-mall panel (template
// IDD_POINTS_TO_MALL_PANEL), shared by its resource script and its code.
#pragma once

#define IDC_POINTS_SHOP_ACCOUNT_LABEL 1379
#define IDC_POINTS_SHOP_ACCOUNT 1126
#define IDC_POINTS_AMOUNT_LABEL 1381
#define IDC_POINTS_AMOUNT 1377
#define IDC_POINTS_PASSWORD_LABEL 1382
#define IDC_POINTS_PASSWORD 1260
#define IDC_POINTS_AVAILABLE_LABEL 1380
#define IDC_POINTS_AVAILABLE 1378
#define IDC_POINTS_NOTE 1383
