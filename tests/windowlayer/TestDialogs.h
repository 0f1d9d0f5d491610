// Ids of the test dialog templates in windowlayer_tests.rc.
#pragma once

#define IDD_TEST_FORM 901
#define IDC_TEST_LABEL 1001
#define IDC_TEST_TEXT 1002
#define IDC_TEST_INT 1003
#define IDC_TEST_FLOAT 1004
#define IDC_TEST_CHECK 1005
#define IDC_TEST_BUTTON 1006
