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

// Take-order list; 1126, 1391 and 1260 are the price range and page edits.
#define IDC_TAKE_LIST_PRICE_FROM 1126
#define IDC_TAKE_LIST_PRICE_TO 1391
#define IDC_TAKE_LIST_JUMP_PAGE 1260
#define IDC_TAKE_LIST_PRICE_LABEL 1392
#define IDC_TAKE_LIST_QUERY 1393
#define IDC_TAKE_LIST_GRID_PLACE 1394
#define IDC_TAKE_LIST_FIRST 1395
#define IDC_TAKE_LIST_PREVIOUS 1396
#define IDC_TAKE_LIST_NEXT 1397
#define IDC_TAKE_LIST_LAST 1398
#define IDC_TAKE_LIST_PAGES 1399
#define IDC_TAKE_LIST_JUMP_LABEL 1400
#define IDC_TAKE_LIST_PAGE_LABEL 1401
#define IDC_TAKE_LIST_DASH 1402
