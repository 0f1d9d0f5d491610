// Views::Bars::CQuotationCategoryDlg: the strip of category buttons along
// the bottom of the quotes board (template 232), one owner-drawn 110 by 30
// button per market category in ascending id order, then "自选" for the
// watch list. A click selects the category and tells the board with
// WM_SELECT_CATEGORY (or WM_SELECT_CUSTOM_CATEGORY), sent, so that the board
// has requested the rows before the click returns. Every new category list
// rebuilds the buttons (the previous ones destroyed) and selects the list's
// first category.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <vector>

#include "core/CategoryRecord.h"
#include "resources/resource.h"
#include "ui/CComponentDialog.h"
#include "windowlayer/COwnerDraw.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Bars {

inline constexpr COLORREF kCategoryBarBackground = 0x201F1E;
inline constexpr UINT WM_SELECT_CATEGORY = WM_USER + 1000;
inline constexpr UINT WM_SELECT_CUSTOM_CATEGORY = WM_USER + 1001;
inline constexpr int kCategoryButtonBase = 8192;
inline constexpr int kCustomButtonId = 1034;
inline constexpr int kCategoryButtonWidth = 110;
inline constexpr int kCategoryButtonHeight = 30;

class CQuotationCategoryDlg : public ATL::CDialogImpl<CQuotationCategoryDlg>,
                              public Utils::CComponentDialog<CQuotationCategoryDlg, kCategoryBarBackground>,
                              public WTL::COwnerDraw<CQuotationCategoryDlg> {
public:
    enum { IDD = IDD_CATEGORY_BAR };

    CQuotationCategoryDlg() = default;
    ~CQuotationCategoryDlg() override;

    // The model's category list, read at every rebuild.
    const std::vector<Core::CategoryRecord>* categories = nullptr;
    HIMAGELIST imageList = nullptr;
    std::map<int, HWND> buttons;  // button id (8192 + category id) to window
    int selectedId = 0;
    int width = 0;
    int height = 0;

    void RebuildButtons();
    void Layout(int cx, int cy);
    // Button ids in the order they are laid out: categories by id, then 1034.
    std::vector<int> LayoutOrder() const;

    void DrawItem(LPDRAWITEMSTRUCT item);
    void MeasureItem(LPMEASUREITEMSTRUCT item);

    BEGIN_MSG_MAP(CQuotationCategoryDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(kCustomButtonId, OnCustomButton)
        MESSAGE_HANDLER(WM_COMMAND, OnCategoryButton)
        CHAIN_MSG_MAP(WTL::COwnerDraw<CQuotationCategoryDlg>)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CQuotationCategoryDlg, kCategoryBarBackground>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnCustomButton(UINT code, int id, HWND control);
    LRESULT OnCategoryButton(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void DestroyButtons();
    void InvalidateButton(int id);
    HWND ButtonOf(int id) const;
};

}  // namespace Views::Bars
