// What bench.exe measures and how often (bench.exe's command line, see main.cpp).
#pragma once

#include <set>
#include <string>

#include "bench/contender.h"

namespace bench {

struct Options {
    Contender ours{L"ForceFocus.exe", L""};
    Contender base{L"baseline.exe", L""};
    std::set<std::string> only;
    // The pairs' ratios scatter with a standard deviation of about 0.06 (quartiles about
    // 0.08 apart), quiet or loaded: the median of n of them varies from run to run by
    // about 1.25 * 0.06 / sqrt(n), so two runs of 100 pairs differed by 0.011. With 400 the
    // median's own deviation is about 0.0035, and two runs of one tree agree within 0.01
    // nineteen times in twenty (the difference of two such medians: 1.96 * sqrt(2) * 0.0035).
    int pairs = 400;
    int constructionSamples = 15, constructionIterations = 200;
    // Short samples, taken in turn, keep a burst of load on the machine from deciding the
    // median; the figure is given per 10,000 TABs.
    int navigationSamples = 10, tabs = 2000;
    int idleRuns = 3, idleSeconds = 10;
    bool requests = false;  // marks for counting the wineserver's requests, no figures
    bool Wants(const char* name) const { return only.empty() || only.count(name) > 0; }
};

}  // namespace bench
