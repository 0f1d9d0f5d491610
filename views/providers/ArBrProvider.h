#pragma once

#include "ui/CColorTable.h"
#include "views/indicators/ArBr.h"
#include "views/providers/IncrementalProvider.h"
#include "views/providers/IndicatorPens.h"

namespace Views::VirtualViews::DataProviders {

// ARBR(26): lines AR and BR, missing for the first 26 bars.
class CArBrProvider : public CIncrementalProvider<Indicators::ArBrCalculation>, public Utils::CColorTable {
public:
    explicit CArBrProvider(const Indicators::BarSource& bars);

    double GetValue(int line, int index) override;
    void GetLegend(int line, std::wstring& format, COLORREF& colour) override;
    HPEN GetPen(int line, int index) override;

protected:
    bool LineSeries(int line, const Series*& series, double& fallback) override;

private:
    IndicatorPens pens;  // one per line
};

}  // namespace Views::VirtualViews::DataProviders
