#pragma once
// What the solver writes: the best-solutions asset (the shortest gold solution of every puzzle,
// in the form the progress file stores solutions) and a table of every puzzle's search.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Solver.h"

namespace PuzzleTools {

// One puzzle's solution record as the progress file holds it.
nlohmann::ordered_json SolutionRecord(const PuzzleRecord& record);
// The asset "puzzles/PuzzleSolutions.asset.json": every record of every solved group, in order.
nlohmann::ordered_json SolutionAsset(const std::vector<SolveResult>& results);
// The side file "puzzles/solver-moves.json": every group's gold solution as moves the player
// makes, with the quarter tick each is made after, so that a timed solution can be replayed.
nlohmann::ordered_json SolutionMoves(const std::vector<SolveResult>& results, const SolverOptions& options);
// One line per puzzle: its id, the slides to gold and the states searched; then the totals.
std::string SolutionTable(const std::vector<SolveResult>& results, double seconds);

}  // namespace PuzzleTools
