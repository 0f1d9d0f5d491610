#pragma once
// One job per indicator: recomputes every line from the bar source and reads
// every value back, as a whole calculation after a reset of the bars does.

#include <functional>
#include <string>
#include <vector>

#include "views/indicators/BarSource.h"

struct RecomputeJob {
    std::string name;
    std::function<double()> run;  // answers a checksum of the values read
};

// The jobs hold on to `bars`, which must outlive them.
std::vector<RecomputeJob> MakeRecomputeJobs(const Views::Indicators::BarSource& bars);
