#pragma once

#include "ui/CColorTable.h"
#include "views/indicators/Rsi.h"
#include "views/providers/AnalysisDataProvider.h"
#include "views/providers/IndicatorPens.h"

namespace Views::VirtualViews::DataProviders {

// RSI(6,12,24): lines RSI1, RSI2 and RSI3, a value at every bar.
class CRsiProvider : public CAnalysisDataProvider, public Utils::CColorTable {
public:
    explicit CRsiProvider(const Indicators::BarSource& bars);

    void Calculate() override;
    double GetValue(int line, int index) override;
    void GetLegend(int line, std::wstring& format, COLORREF& colour) override;
    HPEN GetPen(int line, int index) override;

private:
    IndicatorPens pens;  // one per line
    Indicators::RsiLines lines;
    const Indicators::RsiParameters parameters{};
};

}  // namespace Views::VirtualViews::DataProviders
