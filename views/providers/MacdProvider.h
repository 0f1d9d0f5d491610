#pragma once

#include "ui/CColorTable.h"
#include "views/indicators/Macd.h"
#include "views/providers/AnalysisDataProvider.h"
#include "views/providers/IndicatorPens.h"

namespace Views::VirtualViews::DataProviders {

// MACD(12,26,9): lines DIF, DEA (polylines) and MACD (sticks about zero,
// drawn in the rise colour from 0 up and in another colour below 0).
class CMacdProvider : public CAnalysisDataProvider, public Utils::CColorTable {
public:
    explicit CMacdProvider(const Indicators::BarSource& bars);

    void Calculate() override;
    double GetValue(int line, int index) override;
    void GetLegend(int line, std::wstring& format, COLORREF& colour) override;
    HPEN GetPen(int line, int index) override;

private:
    IndicatorPens pens;  // rising bar, falling bar, DIF, DEA
    Indicators::MacdLines lines;
    const Indicators::MacdParameters parameters{};
};

}  // namespace Views::VirtualViews::DataProviders
