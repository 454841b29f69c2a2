// The map of the whole domain: every configuration of both check-box classes with the
// outcome of each of its cells; the checks that the data bears out the rule and the fix,
// and the committed forms of it (the cells file, the page and the picture).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/fault_map/fault_domain.h"

namespace tests::fault_map {

struct Row {
    Configuration configuration;
    std::vector<Outcome> cells;  // kCellsPerConfiguration, by CellIndex
};

// Problems found in rows: cells where the box does not appear exactly as the rule says,
// cells whose outcome is not the one the window's rules give, and cells of the mended
// class that differ from the library's other than where it shows the box (there the
// mended one must leave the focus on the check box, with no box). Empty when all hold.
// Rows of one class without their twin of the other class are checked alone.
std::vector<std::string> Problems(const std::vector<Row>& rows);

// The committed cells file: one line per configuration, Key() then the cells.
std::string CellsText(const std::vector<Row>& rows);
std::map<std::string, std::string> ReadCells(const std::string& text);  // Key -> cells
std::string CellsOf(const Row& row);
// The rows of both classes, in the full run's order, from ReadCells; none when a
// configuration has no line or a line has not every cell.
std::vector<Row> RowsOf(const std::map<std::string, std::string>& cells);
// The library's row of the configuration `c` stands for (the mended one's twin), if any.
const Row* TwinOf(const std::vector<Row>& rows, const Configuration& c);

// The page (Markdown) and the picture (an ImageMagick drawing, fault_map_drawing.cpp) of a
// whole map.
std::string PageText(const std::vector<Row>& rows, const std::string& picture, double seconds);
std::string DrawingText(const std::vector<Row>& rows);

}  // namespace tests::fault_map
