// Views::CChartPartDlg<templateId>: a child dialog of the chart window on
// the chart's background: the tool bar, indicator bar, information panel and
// detail pane hold their place with it until their own windows take it.
#pragma once

#include <windows.h>

#include "ui/CComponentDialog.h"
#include "windowlayer/WindowLayer.h"

namespace Views {

inline constexpr COLORREF kChartWindowBackground = 0x211C16;

template <UINT templateId>
class CChartPartDlg : public ATL::CDialogImpl<CChartPartDlg<templateId>>,
                      public Utils::CComponentDialog<CChartPartDlg<templateId>, kChartWindowBackground> {
public:
    enum { IDD = templateId };

    BEGIN_MSG_MAP(CChartPartDlg)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CChartPartDlg<templateId>, kChartWindowBackground>)
    END_MSG_MAP()
};

}  // namespace Views
