#pragma once

#include "ui/CColorTable.h"
#include "views/indicators/Cr.h"
#include "views/providers/IncrementalProvider.h"
#include "views/providers/IndicatorPens.h"

namespace Views::VirtualViews::DataProviders {

// CR(26): line CR and its averages MA1 to MA4 over 10, 20, 40 and 62 bars.
class CCrProvider : public CIncrementalProvider<Indicators::CrCalculation>, public Utils::CColorTable {
public:
    explicit CCrProvider(const Indicators::BarSource& bars);

    double GetValue(int line, int index) override;
    void GetLegend(int line, std::wstring& format, COLORREF& colour) override;
    HPEN GetPen(int line, int index) override;

protected:
    bool LineSeries(int line, const Series*& series, double& fallback) override;

private:
    IndicatorPens pens;  // one per line
};

}  // namespace Views::VirtualViews::DataProviders
