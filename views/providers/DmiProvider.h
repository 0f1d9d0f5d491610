#pragma once

#include "ui/CColorTable.h"
#include "views/indicators/Dmi.h"
#include "views/providers/AnalysisDataProvider.h"
#include "views/providers/IndicatorPens.h"

namespace Views::VirtualViews::DataProviders {

// DMI(14,6): lines PDI, MDI, ADX and ADXR; the warm-up bars hold 0, the baseline.
class CDmiProvider : public CAnalysisDataProvider, public Utils::CColorTable {
public:
    explicit CDmiProvider(const Indicators::BarSource& bars);

    void Calculate() override;
    double GetValue(int line, int index) override;
    void GetLegend(int line, std::wstring& format, COLORREF& colour) override;
    HPEN GetPen(int line, int index) override;

private:
    IndicatorPens pens;  // one per line
    Indicators::DmiLines lines;
    const Indicators::DmiParameters parameters{};
};

}  // namespace Views::VirtualViews::DataProviders
