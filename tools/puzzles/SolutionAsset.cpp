/*
 * Turns the solver's results into two JSON documents and a plain text table. One document flattens
 * the groups into a single list of solution records, regrouping each record's points by action;
 * the other keeps the groups and lists their moves. The table gives each puzzle of a group its own
 * row. The functions share no state and return what they build, so storing or printing it is left
 * to the caller.
 */
#include "SolutionAsset.h"

#include <algorithm>
#include <cstdio>

namespace PuzzleTools {

using Json = nlohmann::ordered_json;

Json SolutionRecord(const PuzzleRecord& record) {
    Json actions = Json::array();
    for (int a = 0; a < record.actions; ++a) {
        Json points = Json::array();
        // The flat point list is scanned once per action, which keeps the points' order within
        // each action. An action without points still gets an entry with an empty path, and a
        // point numbered outside 0 to actions - 1 is left out.
        for (const SolverPoint& p : record.points) {
            if (p.action != a) continue;
            points.push_back(Json{{"_position", Json::array({p.position.x, p.position.y})},
                                  {"_direction", Json::array({p.direction.x, p.direction.y})},
                                  {"isTurn", p.isTurn},
                                  {"isTeleportIn", p.isTeleportIn},
                                  {"isTeleportOut", p.isTeleportOut},
                                  {"isPuzzleConnection", p.isPuzzleConnection},
                                  {"isPuzzleConnectionIn", p.isPuzzleConnectionIn}});
        }
        actions.push_back(Json{{"pathMove", Json{{"didAction", true}, {"pathPoints", points}}}});
    }
    // Gold 2, silver 1, as the puzzle scores a completed path.
    return Json{{"puzzleID", record.puzzleID},
                {"puzzleSolutionActions", actions},
                {"isComplete", true},
                {"puzzleScore", record.gold ? 2 : 1}};
}

Json SolutionAsset(const std::vector<SolveResult>& results) {
    Json saves = Json::array();
    for (const SolveResult& r : results)
        for (const PuzzleRecord& record : r.records) saves.push_back(SolutionRecord(record));
    return Json{{"type", "Zephyn.PuzzleSolutionObject"}, {"name", "PuzzleSolutions"}, {"puzzleSolutionSaves", saves}};
}

Json SolutionMoves(const std::vector<SolveResult>& results, const SolverOptions& options) {
    Json groups = Json::array();
    for (const SolveResult& r : results) {
        Json moves = Json::array();
        for (const SolverMove& m : r.moves) {
            // A negative kind means a slide; any other value indexes options.kinds, so the options
            // must hold the kinds in the order the moves were numbered by.
            const std::string kind = m.kind < 0 ? "slide" : options.kinds[size_t(m.kind)]->Name();
            moves.push_back(Json{{"puzzle", m.puzzle},
                                 {"kind", kind},
                                 {"direction", Json::array({m.direction.x, m.direction.y})},
                                 {"cell", Json::array({m.cell.x, m.cell.y})},
                                 {"quarter", m.quarter},
                                 {"text", m.text}});
        }
        groups.push_back(Json{{"puzzles", r.puzzleIDs}, {"moves", moves}});
    }
    return Json{{"groups", groups}};
}

std::string SolutionTable(const std::vector<SolveResult>& results, double seconds) {
    // Starts at the length of the heading "puzzle id", so the column fits the heading even when
    // all ids are shorter.
    size_t width = 9;
    for (const SolveResult& r : results)
        for (const std::string& id : r.puzzleIDs) width = std::max(width, id.size());
    std::string out;
    char line[512];
    std::snprintf(line, sizeof line, "%-*s  %14s  %15s\n", int(width), "puzzle id", "slides to gold", "states searched");
    out += line;
    size_t puzzles = 0, states = 0;
    for (const SolveResult& r : results) {
        // Counted once per group, though each row of the group repeats the number: two puzzles
        // sharing 500 states show 500 twice but add 500 to the total.
        states += r.states;
        for (size_t i = 0; i < r.puzzleIDs.size(); ++i) {
            ++puzzles;
            const std::string slides = r.gold ? std::to_string(r.slidesToGold) : "-";
            // At most one note applies, as one needs i > 0 and the other i == 0. The first
            // shortens the leading id to what follows its last dash, "A-B-07" to "07"; without a
            // dash, rfind's npos + 1 wraps to 0 and the whole id stays.
            std::string note;
            // A puzzle reached through a connection is solved with the puzzle its loop starts in.
            if (i > 0) note = "  (with " + r.puzzleIDs.front().substr(r.puzzleIDs.front().rfind('-') + 1) + ")";
            // Waits for the beat count among the moves; the last move's quarter is their number.
            if (i == 0 && !r.moves.empty() && r.moves.back().quarter > 0)
                note += "  (" + std::to_string(r.moves.back().quarter) + " of them waits for a quarter tick)";
            std::snprintf(line, sizeof line, "%-*s  %14s  %15zu%s\n", int(width), r.puzzleIDs[i].c_str(), slides.c_str(),
                          r.states, note.c_str());
            out += line;
        }
    }
    // With no results the table is just the heading and a line of zero counts.
    std::snprintf(line, sizeof line, "%zu puzzles, %zu states searched, %.2f s\n", puzzles, states, seconds);
    out += line;
    return out;
}

}  // namespace PuzzleTools
