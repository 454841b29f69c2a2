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
    // With the pairs' ratios scattered by about 0.03, 100 pairs put the median within
    // about 0.005 of where another run of the same tree puts it.
    int pairs = 100;
    int constructionSamples = 15, constructionIterations = 200;
    // Short samples, taken in turn, keep a burst of load on the machine from deciding the
    // median; the figure is given per 10,000 TABs.
    int navigationSamples = 10, tabs = 2000;
    int idleRuns = 3, idleSeconds = 10;
    bool requests = false;  // marks for counting the wineserver's requests, no figures
    bool Wants(const char* name) const { return only.empty() || only.count(name) > 0; }
};

}  // namespace bench
