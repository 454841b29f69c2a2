// How bench.exe prints its figures.
#pragma once

#include <string>
#include <vector>

namespace bench {

double Median(std::vector<double> values);
// The values as printed in a row, each with `format`.
std::string List(const std::vector<double>& values, const char* format = "%.1f");

void Heading(const char* title);
// One figure: ours beside the baseline's, their ratio, and the goal for the ratio.
void RatioLine(const char* what, const char* unit, double ours, double base, double goal);
// One figure whose goal is the baseline's own plus a margin, in the figure's unit. What a
// program left alone costs is near nothing on both sides (often none at all), where a
// ratio says nothing; the margin says how much more than the baseline is still idle.
void MarginLine(const char* what, const char* unit, double ours, double base, double margin);

}  // namespace bench
