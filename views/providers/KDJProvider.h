#pragma once

#include "ui/CColorTable.h"
#include "views/indicators/Kdj.h"
#include "views/providers/IncrementalProvider.h"
#include "views/providers/IndicatorPens.h"

namespace Views::VirtualViews::DataProviders {

// KDJ(9,3,3): lines K, D and J, with gaps where the window of closes is flat.
class CKDJProvider : public CIncrementalProvider<Indicators::KdjCalculation>, public Utils::CColorTable {
public:
    explicit CKDJProvider(const Indicators::BarSource& bars);

    double GetValue(int line, int index) override;
    void GetLegend(int line, std::wstring& format, COLORREF& colour) override;
    HPEN GetPen(int line, int index) override;

protected:
    bool LineSeries(int line, const Series*& series, double& fallback) override;

private:
    IndicatorPens pens;  // one per line
};

}  // namespace Views::VirtualViews::DataProviders
