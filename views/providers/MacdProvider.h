#pragma once

#include "ui/CColorTable.h"
#include "views/indicators/Macd.h"
#include "views/providers/IncrementalProvider.h"
#include "views/providers/IndicatorPens.h"

namespace Views::VirtualViews::DataProviders {

// MACD(12,26,9): lines DIF, DEA (polylines) and MACD (sticks about zero,
// drawn in the rise colour from 0 up and in another colour below 0).
class CMacdProvider : public CIncrementalProvider<Indicators::MacdCalculation>, public Utils::CColorTable {
public:
    explicit CMacdProvider(const Indicators::BarSource& bars);

    double GetValue(int line, int index) override;
    void GetLegend(int line, std::wstring& format, COLORREF& colour) override;
    HPEN GetPen(int line, int index) override;

protected:
    bool LineSeries(int line, const Series*& series, double& fallback) override;

private:
    IndicatorPens pens;  // rising bar, falling bar, DIF, DEA
};

}  // namespace Views::VirtualViews::DataProviders
