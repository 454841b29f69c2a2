// Plays cells of the domain on real windows: one window per configuration, built from its
// description by the reader, shown and active; for each cell the check state and the
// starting focus are set afresh, then one real input (SendInput through the
// application's loop) is played and its outcome read as the user and the system see it.
#pragma once

#include <functional>
#include <vector>

#include "tests/fault_map/fault_domain.h"

namespace tests::fault_map {

// Plays the cells of `configuration` that `wanted` accepts (by CellIndex); the others are
// left as kSkipped. Throws std::runtime_error when the window cannot be brought into a
// cell's start state, which is a failure of the run, not an outcome.
std::vector<Outcome> PlayCells(const Configuration& configuration, const std::function<bool(std::size_t)>& wanted);

}  // namespace tests::fault_map
