#pragma once

#include "ui/CColorTable.h"
#include "views/indicators/Cci.h"
#include "views/providers/IncrementalProvider.h"
#include "views/providers/IndicatorPens.h"

namespace Views::VirtualViews::DataProviders {

// CCI(14): one line, missing for the first 13 bars. Every line number reads
// that one line, its pen and its legend.
class CCciProvider : public CIncrementalProvider<Indicators::CciCalculation>, public Utils::CColorTable {
public:
    explicit CCciProvider(const Indicators::BarSource& bars);

    double GetValue(int line, int index) override;
    void GetLegend(int line, std::wstring& format, COLORREF& colour) override;
    HPEN GetPen(int line, int index) override;

protected:
    bool LineSeries(int line, const Series*& series, double& fallback) override;

private:
    IndicatorPens pens;
};

}  // namespace Views::VirtualViews::DataProviders
