#pragma once

#include "ui/CColorTable.h"
#include "views/indicators/Dmi.h"
#include "views/providers/IncrementalProvider.h"
#include "views/providers/IndicatorPens.h"

namespace Views::VirtualViews::DataProviders {

// DMI(14,6): lines PDI, MDI, ADX and ADXR; the warm-up bars hold 0, the baseline.
class CDmiProvider : public CIncrementalProvider<Indicators::DmiCalculation>, public Utils::CColorTable {
public:
    explicit CDmiProvider(const Indicators::BarSource& bars);

    double GetValue(int line, int index) override;
    void GetLegend(int line, std::wstring& format, COLORREF& colour) override;
    HPEN GetPen(int line, int index) override;

protected:
    bool LineSeries(int line, const Series*& series, double& fallback) override;

private:
    IndicatorPens pens;  // one per line
};

}  // namespace Views::VirtualViews::DataProviders
