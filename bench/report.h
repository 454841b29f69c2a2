// How bench.exe prints its figures, and how a measurement that could not be taken is
// recorded (the exit code says whether any was).
#pragma once

#include <string>
#include <vector>

#include "options.h"

namespace bench {

double Median(std::vector<double> values);
// The values as printed in a row, each with `format`.
std::string List(const std::vector<double>& values, const char* format = "%.1f");
std::string Label(const Contender& contender);

void Heading(const char* title);
// One figure: ours beside the baseline's, their ratio, and the goal for the ratio.
void RatioLine(const char* what, const char* unit, double ours, double base, double goal);

// Prints that a measurement failed and remembers it.
void Fail(const std::string& what);
bool AnyFailed();

}  // namespace bench
