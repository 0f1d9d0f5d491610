#pragma once

#include "ui/CColorTable.h"
#include "views/indicators/Cr.h"
#include "views/providers/AnalysisDataProvider.h"
#include "views/providers/IndicatorPens.h"

namespace Views::VirtualViews::DataProviders {

// CR(26): line CR and its averages MA1 to MA4 over 10, 20, 40 and 62 bars.
class CCrProvider : public CAnalysisDataProvider, public Utils::CColorTable {
public:
    explicit CCrProvider(const Indicators::BarSource& bars);

    void Calculate() override;
    double GetValue(int line, int index) override;
    void GetLegend(int line, std::wstring& format, COLORREF& colour) override;
    HPEN GetPen(int line, int index) override;

private:
    IndicatorPens pens;  // one per line
    Indicators::CrLines lines;
    const Indicators::CrParameters parameters{};
};

}  // namespace Views::VirtualViews::DataProviders
