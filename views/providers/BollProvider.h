#pragma once

#include "ui/CColorTable.h"
#include "views/indicators/Boll.h"
#include "views/providers/IncrementalProvider.h"
#include "views/providers/IndicatorPens.h"

namespace Views::VirtualViews::DataProviders {

// BOLL(20,2): the middle band BOLL and the bands UPPER and LOWER, missing for
// the first 21 bars. Shown over the price view.
class CBollProvider : public CIncrementalProvider<Indicators::BollCalculation>, public Utils::CColorTable {
public:
    explicit CBollProvider(const Indicators::BarSource& bars);

    double GetValue(int line, int index) override;
    void GetLegend(int line, std::wstring& format, COLORREF& colour) override;
    HPEN GetPen(int line, int index) override;

protected:
    bool LineSeries(int line, const Series*& series, double& fallback) override;

private:
    IndicatorPens pens;  // one per line
};

}  // namespace Views::VirtualViews::DataProviders
