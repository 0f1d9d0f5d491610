#pragma once

#include "ui/CColorTable.h"
#include "views/indicators/Rsi.h"
#include "views/providers/IncrementalProvider.h"
#include "views/providers/IndicatorPens.h"

namespace Views::VirtualViews::DataProviders {

// RSI(6,12,24): lines RSI1, RSI2 and RSI3, a value at every bar.
class CRsiProvider : public CIncrementalProvider<Indicators::RsiCalculation>, public Utils::CColorTable {
public:
    explicit CRsiProvider(const Indicators::BarSource& bars);

    double GetValue(int line, int index) override;
    void GetLegend(int line, std::wstring& format, COLORREF& colour) override;
    HPEN GetPen(int line, int index) override;

protected:
    bool LineSeries(int line, const Series*& series, double& fallback) override;

private:
    IndicatorPens pens;  // one per line
};

}  // namespace Views::VirtualViews::DataProviders
