// Control ids of the take-order list (361) and its confirmation (363).
// Shared by the code and resources/trade.rc.
#pragma once

// Confirmation; the take quantity is edit 1126.
#define IDC_TAKE_QUANTITY 1126
#define IDC_TAKE_ANONYMOUS 1403
#define IDC_TAKE_CODE_LABEL 1404
#define IDC_TAKE_CODE 1405
#define IDC_TAKE_NAME_LABEL 1406
#define IDC_TAKE_NAME 1407
#define IDC_TAKE_PRICE_LABEL 1408
#define IDC_TAKE_PRICE 1409
#define IDC_TAKE_LISTED_LABEL 1410
#define IDC_TAKE_LISTED 1411
#define IDC_TAKE_QUANTITY_LABEL 1412
#define IDC_TAKE_AMOUNT_LABEL 1413
#define IDC_TAKE_AMOUNT 1414
