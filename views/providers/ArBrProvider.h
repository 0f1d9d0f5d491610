#pragma once

#include "ui/CColorTable.h"
#include "views/indicators/ArBr.h"
#include "views/providers/AnalysisDataProvider.h"
#include "views/providers/IndicatorPens.h"

namespace Views::VirtualViews::DataProviders {

// ARBR(26): lines AR and BR, missing for the first 26 bars.
class CArBrProvider : public CAnalysisDataProvider, public Utils::CColorTable {
public:
    explicit CArBrProvider(const Indicators::BarSource& bars);

    void Calculate() override;
    double GetValue(int line, int index) override;
    void GetLegend(int line, std::wstring& format, COLORREF& colour) override;
    HPEN GetPen(int line, int index) override;

private:
    IndicatorPens pens;  // one per line
    Indicators::ArBrLines lines;
    const Indicators::ArBrParameters parameters{};
};

}  // namespace Views::VirtualViews::DataProviders
