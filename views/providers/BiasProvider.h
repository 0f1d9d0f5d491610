/*
 * Declares the provider of the three BIAS lines, which ties the incremental base to
 * BiasCalculation and answers values, legends and pens by line number.
 */
#pragma once

#include "ui/CColorTable.h"
#include "views/indicators/Bias.h"
#include "views/providers/IncrementalProvider.h"
#include "views/providers/IndicatorPens.h"

namespace Views::VirtualViews::DataProviders {

// BIAS(6,12,24): lines BIAS1, BIAS2 and BIAS3.
class CBiasProvider : public CIncrementalProvider<Indicators::BiasCalculation>, public Utils::CColorTable {
public:
    explicit CBiasProvider(const Indicators::BarSource& bars);

    double GetValue(int line, int index) override;
    void GetLegend(int line, std::wstring& format, COLORREF& colour) override;
    HPEN GetPen(int line, int index) override;

protected:
    // Answers true for every line, so GetValues copies the series and does not call GetValue.
    bool LineSeries(int line, const Series*& series, double& fallback) override;

private:
    IndicatorPens pens;  // one per line
};

}  // namespace Views::VirtualViews::DataProviders
