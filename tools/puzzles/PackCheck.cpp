/*
 * Checks the puzzle sources against the rules of the game, then the JSON files of the built pack
 * against each other and against those sources. Problems are gathered as lines of text in one
 * shared list, so a single run can report many of them. A source that cannot be read ends the
 * check at once, because the later steps need the parsed planets. The puzzle rules look at one
 * puzzle at a time, with its planet at hand to name the place and find partner puzzles. The pack
 * has to be loaded before its checks run, since they work on the files, index and locales gathered
 * then.
 */
#include "PackCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <cctype>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace PuzzleTools {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The longest slide accepted, in cells: a run of 32 passes and one of 33 is reported.
constexpr int kSlideCap = 32;

// The size test has to come first: with a tail longer than s the subtraction would wrap round and
// compare would throw.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Dir(Vector2Int d) { return DirectionName(d); }

// ---- the puzzle rules ----------------------------------------------------------------------

void CheckTeleports(const PlanetSource& planet, const PuzzleSource& p, std::vector<std::string>& out) {
    // One cell, or three and more, is reported. CheckSlideCap still runs on such a puzzle, but
    // follows teleports only when there are exactly two.
    const int n = int(std::count_if(p.cells.begin(), p.cells.end(), [](const Cell& c) { return c.kind == CellKind::Teleport; }));
    if (n != 0 && n != 2)
        out.push_back(planet.Where(p.mapLine, "puzzle " + p.name + ": map") + ": " + std::to_string(n) +
                      " teleport cells 'T'; a grid holds none or one pair");
}

// Each connection is judged from its own side; the other end is judged when its own puzzle is
// checked. If A's 'a' leads to B's 'b' but B's 'b' leads to C, this reports A's 'a' as not mutual.
void CheckConnections(const PlanetSource& planet, const PuzzleSource& p, std::vector<std::string>& out) {
    const Vector2Int lo = p.FieldMin(), hi = p.FieldMax();
    for (const Connection& c : p.connections) {
        const std::string where = planet.Where(c.line, "puzzle " + p.name + ": connect " + std::string(1, c.label));
        const PuzzleSource* partner = planet.FindPuzzle(c.partnerPuzzle);
        // Without a partner there is nothing to compare, so the remaining tests of this connection
        // are skipped.
        if (!partner) {
            out.push_back(where + ": the partner puzzle " + c.partnerPuzzle + " is not a puzzle of " + planet.name);
            continue;
        }
        if (partner == &p) {
            out.push_back(where + ": a connection leads into another puzzle, not into its own");
            continue;
        }
        const Connection* back = partner->FindConnection(c.partnerLabel);
        // A missing or unmutual partner does not end the checks here: the position is still
        // tested, so one connection can give two messages.
        if (!back) {
            out.push_back(where + ": " + c.partnerPuzzle + " has no connection '" + std::string(1, c.partnerLabel) + "'");
        } else if (back->partnerPuzzle != p.name || back->partnerLabel != c.label) {
            out.push_back(where + ": not mutual: " + c.partnerPuzzle + "'s '" + std::string(1, c.partnerLabel) + "' leads to " +
                          back->partnerPuzzle + " '" + std::string(1, back->partnerLabel) + "'");
        }
        // The path arrives on the connection cell from outside the grid and runs on into it.
        const Vector2Int at = c.position;
        if (at.x < lo.x || at.x > hi.x || at.y < lo.y || at.y > hi.y) {
            out.push_back(where + ": the connection cell " + PositionText(at) + " lies outside the field");
            continue;
        }
        // The exit points into the grid. For a connection at (0,2) with exit (1,0), the cell (1,2)
        // must exist and be neither closed nor a push block, while (-1,2) must be absent or a push
        // block, which stands outside the field anyway.
        const Cell* inward = p.CellAt(at + c.exit);
        const Cell* outward = p.CellAt(at - c.exit);
        if (!inward || inward->kind == CellKind::PushBlock || inward->kind == CellKind::Closed)
            out.push_back(where + ": exit " + Dir(c.exit) + " leads from " + PositionText(at) +
                          " into no open cell of the grid");
        else if (outward && outward->kind != CellKind::PushBlock)
            out.push_back(where + ": exit " + Dir(c.exit) + ": the cell behind the connection, " +
                          PositionText(at - c.exit) + ", is part of the grid; a connection leaves from the grid's edge");
    }
}

void CheckPushCells(const PlanetSource& planet, const PuzzleSource& p, std::vector<std::string>& out) {
    const Vector2Int lo = p.FieldMin(), hi = p.FieldMax();
    // The lines already taken, as a side code and the row or column number, so that two cubes
    // pushing the same line from the same side are noticed.
    std::set<std::pair<int, int>> sides;
    for (const Cell& c : p.cells) {
        if (c.kind != CellKind::PushBlock) continue;
        const std::string where = planet.Where(c.line, "puzzle " + p.name + ": map") + ": push-block cube at " +
                                  PositionText(c.position);
        const bool outX = c.position.x < lo.x || c.position.x > hi.x;
        const bool outY = c.position.y < lo.y || c.position.y > hi.y;
        // A cube must be outside in exactly one axis. Outside in y it pushes a column, outside in
        // x a row; outside in both it faces no line at all.
        if (!outX && !outY) {
            out.push_back(where + " stands inside the field; it waits outside one edge");
            continue;
        }
        if (outX && outY) {
            out.push_back(where + " stands off a corner, in line with no row or column of the field");
            continue;
        }
        // The line it pushes, and the field cells on it.
        const bool column = outY;
        // Push blocks are not counted, so another cube waiting at the opposite end does not make
        // an empty line look filled.
        int onLine = 0;
        for (const Cell& k : p.cells)
            if (k.kind != CellKind::PushBlock && (column ? k.position.x == c.position.x : k.position.y == c.position.y))
                ++onLine;
        if (onLine == 0) {
            out.push_back(where + " is in line with no cell of the field");
            continue;
        }
        // The cell leaving the far edge becomes the line's next push block; without one the game
        // has no block to push the line back with.
        const Vector2Int far = column ? Vector2Int(c.position.x, c.position.y < lo.y ? hi.y : lo.y)
                                      : Vector2Int(c.position.x < lo.x ? hi.x : lo.x, c.position.y);
        if (const Cell* end = p.CellAt(far); !end || end->kind == CellKind::PushBlock)
            out.push_back(where + ": its line has no cell at the far edge, " + PositionText(far) +
                          ", to be pushed out as the next push block");
        const int side = column ? (c.position.y < lo.y ? 0 : 1) : (c.position.x < lo.x ? 2 : 3);
        if (!sides.insert({side, column ? c.position.x : c.position.y}).second)
            out.push_back(where + ": a second push-block cube on the same side of the same line");
    }
}

// A sliding block must be able to slide: an ice block needs a cell beside it that it can enter; a
// bumpy block moves only when pushed, so it needs a line with a cell to be pushed from on one side
// and room on the other. Another block beside it may move away, so it counts as room.
void CheckSlidingBlocks(const PlanetSource& planet, const PuzzleSource& p, std::vector<std::string>& out) {
    // Ice and bumpy neighbours pass this test on purpose, since they may move away; push blocks,
    // closed, blocked and emitter cells do not.
    auto room = [&](Vector2Int at) {
        const Cell* c = p.CellAt(at);
        return c && c->kind != CellKind::PushBlock && c->kind != CellKind::Closed && c->kind != CellKind::Blocked &&
               c->kind != CellKind::Emitter;
    };
    const Vector2Int dirs[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (const Cell& c : p.cells) {
        if (c.kind != CellKind::Ice && c.kind != CellKind::Bumpy) continue;
        bool free = false;
        // Ice needs room on one side, a bumpy block on two opposite sides. A bumpy block with room
        // only above and to the left fails, because neither line is free at both ends.
        for (const Vector2Int d : dirs)
            free = free || (room(c.position + d) && (c.kind == CellKind::Ice || room(c.position - d)));
        if (free) continue;
        const std::string where = planet.Where(c.line, "puzzle " + p.name + ": map");
        if (c.kind == CellKind::Ice)
            out.push_back(where + ": ice block at " + PositionText(c.position) +
                          " has no cell beside it to slide into; it can never move");
        else
            out.push_back(where + ": bumpy block at " + PositionText(c.position) +
                          " has no line with a cell to push it from and room beyond; nothing can ever move it");
    }
}

// Toggle cells change only when the puzzle's switch fires, and a switch is there to flip them.
void CheckToggles(const PlanetSource& planet, const PuzzleSource& p, std::vector<std::string>& out) {
    // Only the first toggle cell is kept, so a puzzle without a switch gives one message however
    // many toggles it has.
    const Cell* first = nullptr;
    for (const Cell& c : p.cells)
        if (!first && (c.kind == CellKind::ToggleOpen || c.kind == CellKind::ToggleClosed)) first = &c;
    // A switchLine of zero means that the source has no switch line; otherwise it is also the line
    // named in the message.
    if (first && !p.switchLine)
        out.push_back(planet.Where(first->line, "puzzle " + p.name + ": map") + ": toggle cell at " +
                      PositionText(first->position) + " but no switch; it would never change");
    if (!first && p.switchLine)
        out.push_back(planet.Where(p.switchLine, "puzzle " + p.name + ": switch") + ": no toggle cell 'O' or 'C' to flip");
}

// A fragment group opens only while the path lies on its button: cells without a button would
// stay blocked for good, a button without cells does nothing, and a second button would fight the
// first over the one group.
void CheckFragments(const PlanetSource& planet, const PuzzleSource& p, std::vector<std::string>& out) {
    const Cell* fragment = nullptr;
    // All buttons are collected, since both having none and having more than one matter. The three
    // tests below are independent: two buttons without a fragment cell give two messages.
    std::vector<const Cell*> buttons;
    for (const Cell& c : p.cells) {
        if (!fragment && c.kind == CellKind::Fragment) fragment = &c;
        if (c.kind == CellKind::FragmentButton) buttons.push_back(&c);
    }
    const std::string field = "puzzle " + p.name + ": map";
    if (fragment && buttons.empty())
        out.push_back(planet.Where(fragment->line, field) + ": fragment cell at " + PositionText(fragment->position) +
                      " but no fragment button 'K'; the group would never come into place");
    if (!fragment && !buttons.empty())
        out.push_back(planet.Where(buttons[0]->line, field) + ": fragment button at " + PositionText(buttons[0]->position) +
                      " but no fragment cell 'F' to bring into place");
    // The second button is the one named; a third adds no further message.
    if (buttons.size() > 1)
        out.push_back(planet.Where(buttons[1]->line, field) + ": a second fragment button at " +
                      PositionText(buttons[1]->position) + "; a puzzle has one fragment group and one button");
}

// A beat cell is there to be entered at the right time: without a cell beside it to come from, its
// beat changes nothing; and "beat double" speeds up the puzzle's beat cells, so it needs some.
void CheckBeat(const PlanetSource& planet, const PuzzleSource& p, std::vector<std::string>& out) {
    const std::string field = "puzzle " + p.name + ": map";
    bool any = false;
    const Vector2Int dirs[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (const Cell& c : p.cells) {
        if (c.kind != CellKind::BeatOpen && c.kind != CellKind::BeatClosed) continue;
        any = true;
        bool reachable = false;
        for (const Vector2Int d : dirs) {
            const Cell* n = p.CellAt(c.position + d);
            // This is looser than the room test for sliding blocks: a blocked or emitter neighbour
            // counts here, and only a missing, closed or push-block neighbour does not.
            reachable = reachable || (n && n->kind != CellKind::PushBlock && n->kind != CellKind::Closed);
        }
        if (!reachable)
            out.push_back(planet.Where(c.line, field) + ": beat cell at " + PositionText(c.position) +
                          " has no cell beside it that the path could come from; its beat changes nothing");
    }
    // Any beat cell satisfies the "beat double" line, even one just reported as out of reach.
    if (!any && p.beatDoubleLine)
        out.push_back(planet.Where(p.beatDoubleLine, "puzzle " + p.name + ": beat") +
                      ": no beat cell 'Q' or 'R' to flip on every quarter");
}

// Every obstacle cell 'M' takes its obstacle line in map order, and an obstacle shuttles along the
// line of its first move, so it needs a cell to enter on that line, ahead or behind.
void CheckObstacles(const PlanetSource& planet, const PuzzleSource& p, std::vector<std::string>& out) {
    // Pairs the n-th obstacle cell with the n-th obstacle line, so it relies on p.cells keeping
    // the order of the map. With two cells and three lines it ends at 2, and the last loop reports
    // the third line.
    size_t i = 0;
    for (const Cell& c : p.cells) {
        if (c.kind != CellKind::Obstacle) continue;
        const std::string where = planet.Where(c.line, "puzzle " + p.name + ": map") + ": moving obstacle at " +
                                  PositionText(c.position);
        if (i >= p.obstacles.size()) {
            out.push_back(where + " has no \"obstacle\" line to give its route and beat");
            // Counting on past the end keeps the last loop from running when there are more cells
            // than lines.
            ++i;
            continue;
        }
        const ObstacleSetting& s = p.obstacles[i++];
        // The cells are judged as the map draws them: a closed toggle, an ice block or another
        // obstacle bars the way here, although it may change or move during play.
        auto enterable = [&](Vector2Int at) {
            const Cell* n = p.CellAt(at);
            return n && n->kind != CellKind::PushBlock && n->kind != CellKind::Closed && n->kind != CellKind::Blocked &&
                   n->kind != CellKind::Emitter && n->kind != CellKind::Ice && n->kind != CellKind::ToggleClosed &&
                   n->kind != CellKind::Obstacle;
        };
        // One enterable side is enough, because the obstacle can shuttle between that cell and its
        // own.
        if (!enterable(c.position + s.direction) && !enterable(c.position - s.direction))
            out.push_back(planet.Where(s.line, "puzzle " + p.name + ": obstacle") + ": the obstacle at " +
                          PositionText(c.position) + " has no cell to enter on its route " + Dir(s.direction) + " and back" +
                          "; it would never move");
    }
    for (; i < p.obstacles.size(); ++i)
        out.push_back(planet.Where(p.obstacles[i].line, "puzzle " + p.name + ": obstacle") +
                      ": no moving obstacle cell 'M' left for this line");
}

// The longest run a slide could make from any cell in any direction over open cells, through
// teleports, ignoring the path; a slide stops at the cap, so the content never reaches it.
void CheckSlideCap(const PlanetSource& planet, const PuzzleSource& p, std::vector<std::string>& out) {
    std::vector<Vector2Int> teleports;
    for (const Cell& c : p.cells)
        if (c.kind == CellKind::Teleport) teleports.push_back(c.position);
    // Ice blocks, toggles and obstacles count as open, which makes the measured run an upper limit
    // for what they may allow in play.
    auto open = [&](Vector2Int at) {
        const Cell* c = p.CellAt(at);
        return c && c->kind != CellKind::PushBlock && c->kind != CellKind::Closed && c->kind != CellKind::Blocked;
    };
    const Vector2Int dirs[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    // Every cell other than a push block is tried as a start, in all four directions, even one
    // where no slide would begin.
    for (const Cell& from : p.cells) {
        if (from.kind == CellKind::PushBlock) continue;
        for (const Vector2Int d : dirs) {
            Vector2Int at = from.position;
            int steps = 0;
            // The step limit also ends endless runs: with teleports at x 1 and x 4 of an open row,
            // a slide to the right enters the second, comes out at the first and goes round again.
            // The test lets the count reach 33, one past the cap, which is how a run that is too
            // long is told from one of exactly 32.
            while (steps <= kSlideCap && open(at + d)) {
                at = at + d;
                ++steps;
                const Cell* c = p.CellAt(at);
                // The jump costs no step, and the slide goes on in the same direction from the
                // other teleport. The pointer cannot be null, as open() has just found this cell.
                if (c->kind == CellKind::Teleport && teleports.size() == 2) at = teleports[0] == at ? teleports[1] : teleports[0];
            }
            if (steps > kSlideCap) {
                out.push_back(planet.Where(p.mapLine, "puzzle " + p.name + ": map") + ": a slide from " +
                              PositionText(from.position) + " " + Dir(d) + " runs more than " + std::to_string(kSlideCap) +
                              " cells; slides stop at " + std::to_string(kSlideCap));
                // One message per puzzle is enough; a long line would otherwise be reported again
                // from many of its cells.
                return;
            }
        }
    }
}

// ---- the pack ------------------------------------------------------------------------------

struct PackFile {
    std::string path;   // content path
    std::string shown;  // the name messages use
    // The document parsed, but its root can be of any JSON kind, so the checks test for an object
    // before reading keys where that is not certain.
    json doc;
};

// Holds references to the options and the problem list, so both must outlive it. The file list
// must not change after Load: _index stores positions in it, and _planetData and the results of
// Find point into it.
class Pack {
public:
    Pack(const CheckOptions& o, std::vector<std::string>& out) : _o(o), _out(out) {}

    // A missing folder gives one message and leaves the pack empty. The later checks can still
    // run: those that loop over files find nothing to do, while CheckNotes reports the patterns it
    // cannot find.
    void Load() {
        if (!fs::is_directory(_o.pack)) {
            _out.push_back(_o.pack.string() + ": the pack folder is missing");
            return;
        }
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(_o.pack))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
        // Directory iteration has no fixed order. Sorting keeps the messages the same from run to
        // run, and also decides which of two files sharing an id is named as the first user.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            PackFile pf;
            // Forward slashes on every platform, so the path matches the way the JSON files write
            // their references.
            pf.path = fs::relative(f, _o.pack).generic_string();
            // A file that also exists in the source folder is shown under content/, where it can
            // be edited; the others are marked as generated.
            pf.shown = fs::exists(_o.source / pf.path) ? "content/" + pf.path : pf.path + " (generated)";
            std::ifstream in(f, std::ios::binary);
            // The false turns parse exceptions off. A broken file comes back as a discarded value
            // and the loop goes on to the next one.
            pf.doc = json::parse(in, nullptr, false);
            if (pf.doc.is_discarded()) {
                _out.push_back(pf.shown + ": not valid JSON");
                continue;
            }
            // The size before the push is the position the file is about to take. A file that
            // failed to parse gets no entry, so Find does not know it although Exists still sees
            // it on disk.
            _index[pf.path] = _files.size();
            _files.push_back(std::move(pf));
        }
        // Must follow the loop, because it looks up the locale list through the finished index.
        LoadLocales();
    }

    size_t Count() const { return _files.size(); }
    const std::vector<PackFile>& Files() const { return _files; }
    const PackFile* Find(const std::string& path) const {
        auto it = _index.find(path);
        return it == _index.end() ? nullptr : &_files[it->second];
    }

    // Ids are gathered per file, because a plain "ref" points to an object in the same file. The
    // same number in two files is no conflict.
    void CheckReferences() {
        for (const PackFile& f : _files) {
            std::set<int64_t> ids;
            CollectIds(f.doc, ids);
            Walk(f, f.doc, "", ids);
        }
    }

    // Every entry needs non-empty text in every locale of the pack, and each gap gives its own
    // message: an entry lacking two locales is reported twice.
    void CheckLocales() {
        for (const PackFile& f : _files) {
            if (!IsTable(f.path)) continue;
            if (!f.doc.is_object()) {
                _out.push_back(f.shown + ": a string table is an object of entries");
                continue;
            }
            for (const auto& [entry, texts] : f.doc.items()) {
                for (const std::string& locale : _locales) {
                    // The order of these tests matters: reading a missing key of a const object is
                    // undefined, and asking a non-string for its text throws.
                    const bool has = texts.is_object() && texts.contains(locale) && texts[locale].is_string() &&
                                     !texts[locale].get<std::string>().empty();
                    if (!has) _out.push_back(f.shown + ": /" + entry + "/" + locale + ": no text in the locale " + locale);
                }
            }
        }
    }

    // Works in two passes. The files come first and fill _planetData and the ids already seen; the
    // planet sources are then compared with them.
    void CheckIds(const std::vector<PlanetSource>& planets) {
        std::map<std::string, std::string> uniqueIds, planetIds, systemIds, shortIds, puzzleIds;
        // Remembers where each id was first seen, and a later use is reported with both places.
        // The first place stays in the map, so a third use is compared with it too.
        auto unique = [&](std::map<std::string, std::string>& seen, const std::string& id, const std::string& where,
                          const std::string& what) {
            auto [it, fresh] = seen.emplace(id, where);
            if (!fresh && it->second != where)
                _out.push_back(where + ": " + what + " \"" + id + "\" is also used at " + it->second);
        };
        // A badly formed id is reported but not dropped; it still takes part in the tests for
        // duplicates.
        auto form = [&](const std::string& id, const std::string& where) {
            if (!IsContentId(id)) _out.push_back(where + ": \"" + id + "\" is not a name, \"_\" and a lower-case UUID");
        };
        for (const PackFile& f : _files) {
            if (!f.doc.is_object()) continue;
            const std::string type = f.doc.value("type", "");
            if (type == "Zephyn.PlanetDataObject" && f.doc.contains("planetID") && f.doc["planetID"].is_string()) {
                const std::string id = f.doc["planetID"];
                const std::string where = f.shown + ": /planetID";
                form(id, where);
                unique(planetIds, id, where, "the planet id");
                // Short ids are derived from the full ones, so two different planet ids could
                // still share one; hence a map of their own. The options must carry the shortId
                // function whenever a pack is checked.
                unique(shortIds, _o.shortId(id), where, "the short id of planet \"" + id + "\",");
                _planetData[id] = &f;
            }
            if (type == "Zephyn.SunSystemDataObject" && f.doc.contains("systemID") && f.doc["systemID"].is_string()) {
                const std::string where = f.shown + ": /systemID";
                form(f.doc["systemID"], where);
                unique(systemIds, f.doc["systemID"], where, "the sun-system id");
            }
            // Looks at components of objects at any depth; the path handed in makes the message
            // point to the exact component.
            VisitComponents(f, [&](const json& c, const std::string& path) {
                if (c.value("type", "") != "UniqueId" || !c.contains("uniqueId") || !c["uniqueId"].is_string()) return;
                const std::string where = f.shown + ": " + path + "/uniqueId";
                form(c["uniqueId"], where);
                unique(uniqueIds, c["uniqueId"], where, "the id");
            });
        }
        for (const PlanetSource& planet : planets) {
            const std::string where = planet.Where(planet.idLine, "id");
            form(planet.planetID, where);
            auto data = _planetData.find(planet.planetID);
            if (data == _planetData.end()) {
                // A pack without any planet asset gets no message here, which would otherwise
                // repeat for each planet source.
                if (!_planetData.empty())
                    _out.push_back(where + ": no planet asset of the pack has the id \"" + planet.planetID + "\"");
                // Only a planet without an asset is entered here. One with an asset was entered in
                // the first pass, and a second entry from its source line would be reported as a
                // duplicate of itself.
                unique(shortIds, _o.shortId(planet.planetID), where, "the short id of planet \"" + planet.planetID + "\",");
            } else {
                const json& doc = data->second->doc;
                if (doc.contains("planetPuzzles") && doc["planetPuzzles"].is_array()) {
                    // The test goes from the asset's list to the source: each listed id must
                    // belong to a puzzle of that planet. A source puzzle that is not in the list
                    // gives no message.
                    for (size_t i = 0; i < doc["planetPuzzles"].size(); ++i) {
                        const json& listed = doc["planetPuzzles"][i];
                        bool found = false;
                        for (const PuzzleSource& p : planet.puzzles) found = found || listed == planet.PuzzleID(p);
                        if (!found)
                            _out.push_back(data->second->shown + ": /planetPuzzles/" + std::to_string(i) + ": " +
                                           listed.dump() + " is no puzzle of " + planet.file);
                    }
                }
            }
            // One map serves all planets, so a puzzle id has to be unique across the whole set and
            // not just within its planet.
            for (const PuzzleSource& p : planet.puzzles)
                unique(puzzleIds, planet.PuzzleID(p), planet.Where(p.line, "puzzle " + p.name), "the puzzle id");
        }
    }

    // Follows the notes from the planet's pattern to the scales of its steps, then tests every
    // degree a puzzle plays, over every step, against the samples of its instrument.
    void CheckNotes(const std::vector<PlanetSource>& planets) {
        for (const PlanetSource& planet : planets) {
            const PackFile* pattern = Find(planet.pattern);
            if (!pattern) {
                _out.push_back(planet.Where(planet.patternLine, "pattern") + ": \"" + planet.pattern + "\" is not in the pack");
                continue;
            }
            // The semitones of every step: root and scale.
            std::vector<std::pair<int, std::vector<int>>> steps;
            // value() returns a new object; binding it to a const reference keeps it alive until
            // the end of this planet's turn.
            const json& list = pattern->doc.value("patternSteps", json::array());
            for (size_t i = 0; i < list.size(); ++i) {
                const json& s = list[i];
                const PackFile* scale = s.contains("scale") && s["scale"].is_string() ? Find(s["scale"]) : nullptr;
                const json notes = scale ? scale->doc.value("notes", json::array()) : json::array();
                std::vector<int> semis;
                for (const json& n : notes)
                    if (n.is_number_integer()) semis.push_back(n.get<int>());
                // Leaving out a step without notes also protects the arithmetic below, which
                // divides by the number of notes in the scale.
                if (semis.empty()) {
                    _out.push_back(pattern->shown + ": /patternSteps/" + std::to_string(i) + "/scale: no scale with notes");
                    continue;
                }
                steps.emplace_back(s.value("rootNote", 0), semis);
            }
            for (const PuzzleSource& p : planet.puzzles) {
                const NoteModel& n = p.notes;
                // A zero instrumentLine means the puzzle names no instrument line of its own, so
                // the message points to the planet's.
                const int line = n.instrumentLine ? n.instrumentLine : planet.instrumentLine;
                const std::string where = planet.Where(n.line, "puzzle " + p.name + ": notes");
                const PackFile* instrument = Find(n.instrument);
                if (!instrument || instrument->doc.value("type", "") != "Zephyn.AudioSystem.InstrumentObject") {
                    _out.push_back(planet.Where(line, "puzzle " + p.name + ": instrument") + ": \"" + n.instrument +
                                   "\" is no instrument of the pack");
                    continue;
                }
                const int samples = int(instrument->doc.value("audioClips", json::array()).size());
                // Percussion needs just one sample and has no degrees to place, so the scale test
                // is skipped.
                if (n.kind == NoteModel::Kind::Percussion) {
                    if (samples < 1) _out.push_back(where + ": " + n.instrument + " has no sample to hit");
                    continue;
                }
                // Chord notes are tested in the same way as single ones, so they all go into one
                // list.
                std::vector<int> degrees = n.degrees;
                for (const auto& c : n.chords) degrees.insert(degrees.end(), c.begin(), c.end());
                // Instruments follow the scale unless they say otherwise. With scaleNotes false
                // the degree itself is taken as the sample number, whatever the root and scale.
                const bool scaleNotes = instrument->doc.value("scaleNotes", true);
                for (int d : degrees) {
                    for (size_t s = 0; s < steps.size(); ++s) {
                        const auto& [root, scale] = steps[s];
                        const int count = int(scale.size());
                        // The conductor's rule: the index wraps downward, the octave truncates.
                        const int index = ((d % count) + count) % count;
                        // With the scale 0, 2, 4, 7, 9 and root 3, degree 7 has index 2 and octave
                        // 1, giving 4 + 12 + 3 = 19. Degree -1 wraps to index 4, but -1 / 5 is 0,
                        // so no octave is taken off and it gives 9 + 0 + 3 = 12.
                        const int semitone = scaleNotes ? scale[size_t(index)] + (d / count) * 12 + root : d;
                        if (semitone < 0 || semitone >= samples) {
                            _out.push_back(where + ": degree " + std::to_string(d) + " over step " + std::to_string(s) +
                                           " of " + planet.pattern + " (root " + std::to_string(root) + ") is semitone " +
                                           std::to_string(semitone) + ", outside the " + std::to_string(samples) +
                                           " samples of " + n.instrument);
                            // Ends the steps for this degree after the first message; the next
                            // degree starts again at step 0.
                            s = steps.size();
                            break;
                        }
                    }
                }
            }
        }
    }

private:
    // 13 is the length of "localization/", so the last test looks for a further slash after the
    // folder. "localization/Menu.json" is a table, "localization/x/Menu.json" is not.
    static bool IsTable(const std::string& path) {
        return path.rfind("localization/", 0) == 0 && path != "localization/locales.json" &&
               path.find('/', 13) == std::string::npos;
    }

    // Without a locale list the pack is held to "en" alone. A list with no usable code is reported
    // and leaves no locales, so CheckLocales then has nothing to compare.
    void LoadLocales() {
        _locales.clear();
        if (const PackFile* f = Find("localization/locales.json")) {
            for (const json& l : f->doc.value("locales", json::array()))
                if (l.is_object() && l.contains("code") && l["code"].is_string()) _locales.push_back(l["code"]);
            if (_locales.empty()) _out.push_back(f->shown + ": /locales: no locale");
        } else {
            _locales.push_back("en");
        }
    }

    // Takes the integer "id" of every object at any depth, whatever the object stands for, so a
    // reference is checked for an existing target and not for its kind.
    static void CollectIds(const json& j, std::set<int64_t>& ids) {
        if (j.is_object()) {
            if (auto it = j.find("id"); it != j.end() && it->is_number_integer()) ids.insert(it->get<int64_t>());
            for (const auto& [k, v] : j.items())
                if (k != "id") CollectIds(v, ids);
        } else if (j.is_array()) {
            for (const auto& v : j) CollectIds(v, ids);
        }
    }

    // Goes depth first through the objects and their children, handing f each component with its
    // path, such as "/objects/0/children/2/components/1". f is passed on as it is and not
    // forwarded, because it is called many times.
    template <class F>
    static void VisitComponentsIn(const json& objects, const std::string& path, F&& f) {
        if (!objects.is_array()) return;
        for (size_t i = 0; i < objects.size(); ++i) {
            const json& o = objects[i];
            const std::string p = path + "/" + std::to_string(i);
            if (!o.is_object()) continue;
            if (o.contains("components") && o["components"].is_array())
                for (size_t c = 0; c < o["components"].size(); ++c) f(o["components"][c], p + "/components/" + std::to_string(c));
            if (o.contains("children")) VisitComponentsIn(o["children"], p + "/children", f);
        }
    }
    template <class F>
    static void VisitComponents(const PackFile& f, F&& fn) {
        if (f.doc.is_object() && f.doc.contains("objects")) VisitComponentsIn(f.doc["objects"], "/objects", fn);
    }

    // Built-in meshes are checked against a fixed list of names and need no file. The rest is
    // looked up on disk and not in the index, so sounds, images and fonts are found as well.
    bool Exists(const std::string& path) const {
        static const std::set<std::string> builtin{"builtin/Capsule.mesh", "builtin/Cube.mesh",  "builtin/Cylinder.mesh",
                                                   "builtin/Plane.mesh",   "builtin/Quad.mesh",  "builtin/Sphere.mesh"};
        if (path.rfind("builtin/", 0) == 0) return builtin.count(path) > 0;
        return fs::is_regular_file(_o.pack / path);
    }

    // Guesses from the form alone: a slash, no space and a known ending, after cutting off any
    // "#part". "audio/Main.mixer.json#Music" counts as a path; "and/or" does not, and neither does
    // "Logo.png" without a folder.
    static bool LooksLikePath(const std::string& s) {
        static const char* exts[] = {".json", ".wav", ".mesh", ".png", ".jpg", ".ttf", ".otf"};
        const std::string file = s.substr(0, s.find('#'));
        if (file.find('/') == std::string::npos || file.find(' ') != std::string::npos) return false;
        return std::any_of(std::begin(exts), std::end(exts), [&](const char* e) { return EndsWith(file, e); });
    }

    // Collects the names that may follow the '#' in a mixer reference and keeps them per file, as
    // many references can name the same mixer. Snapshots get the prefix "snapshot:", which tells
    // them apart from groups of the same name.
    std::set<std::string> MixerParts(const std::string& path) {
        auto it = _mixerParts.find(path);
        if (it != _mixerParts.end()) return it->second;
        std::set<std::string> parts;
        if (const PackFile* f = Find(path)) {
            // An explicit stack instead of recursion. The order of visits does not matter, because
            // the names end up in a set.
            std::vector<const json*> todo;
            if (f->doc.contains("root")) todo.push_back(&f->doc["root"]);
            while (!todo.empty()) {
                const json* g = todo.back();
                todo.pop_back();
                if (g->contains("name") && (*g)["name"].is_string()) parts.insert((*g)["name"].get<std::string>());
                if (g->contains("children") && (*g)["children"].is_array())
                    for (const json& c : (*g)["children"]) todo.push_back(&c);
            }
            for (const json& s : f->doc.value("snapshots", json::array()))
                if (s.contains("name") && s["name"].is_string()) parts.insert("snapshot:" + s["name"].get<std::string>());
        }
        return _mixerParts[path] = parts;
    }

    // Goes through a document and recognises references by their shape: strings that look like
    // paths, objects with a "ref", and pairs of table and entry. A recognised reference is checked
    // and not entered further. The path grows with each level and tells the reader where in the
    // file the problem is.
    void Walk(const PackFile& f, const json& j, const std::string& path, const std::set<int64_t>& ids) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            if (!LooksLikePath(s)) return;
            const size_t hash = s.find('#');
            const std::string file = s.substr(0, hash);
            if (!Exists(file)) {
                _out.push_back(f.shown + ": " + path + ": \"" + file + "\" is not in the pack");
            } else if (hash != std::string::npos && EndsWith(file, ".mixer.json")) {
                const std::string part = s.substr(hash + 1);
                // The part after the '#' is looked up for mixers only; for other kinds of file it
                // is enough that the file exists.
                if (!MixerParts(file).count(part))
                    _out.push_back(f.shown + ": " + path + ": the mixer " + file + " has no group or snapshot \"" + part + "\"");
            }
            return;
        }
        if (j.is_array()) {
            for (size_t i = 0; i < j.size(); ++i) Walk(f, j[i], path + "/" + std::to_string(i), ids);
            return;
        }
        if (!j.is_object()) return;
        // A "ref" without a "scene" stays within this file, so the ids gathered for it are enough.
        if (j.contains("ref") && j["ref"].is_number_integer() && !j.contains("scene")) {
            if (!ids.count(j["ref"].get<int64_t>()))
                _out.push_back(f.shown + ": " + path + ": no object with id " + j["ref"].dump() + " in this file");
            return;
        }
        if (j.contains("scene") && j.contains("ref") && j["scene"].is_string()) {
            const std::string scene = j["scene"];
            const PackFile* target = nullptr;
            // The slash before the name stops "Main" from matching "scenes/OldMain.scene.json". If
            // several folders hold a scene of that name, the last in path order is taken.
            for (const PackFile& g : _files)
                if (EndsWith(g.path, "/" + scene + ".scene.json") || g.path == scene + ".scene.json") target = &g;
            if (!target) {
                _out.push_back(f.shown + ": " + path + ": no scene named " + scene + " in the pack");
            } else {
                std::set<int64_t> other;
                // The target's ids are gathered here because the set passed in belongs to the file
                // being walked.
                CollectIds(target->doc, other);
                if (!j["ref"].is_number_integer() || !other.count(j["ref"].get<int64_t>()))
                    _out.push_back(f.shown + ": " + path + ": no object with id " + j["ref"].dump() + " in " + target->path);
            }
            return;
        }
        // Exactly these two keys make a string reference; an object with further keys is walked
        // like any other.
        if (j.size() == 2 && j.contains("table") && j.contains("entry") && j["table"].is_string() && j["entry"].is_string()) {
            const std::string table = j["table"], entry = j["entry"];
            // Both parts empty stands for no text chosen and is accepted; with only one of them
            // empty the lookup below still runs.
            if (table.empty() && entry.empty()) return;
            const PackFile* t = Find("localization/" + table + ".json");
            if (!t)
                _out.push_back(f.shown + ": " + path + ": no string table \"" + table + "\" in the pack");
            else if (!t->doc.is_object() || !t->doc.contains(entry))
                _out.push_back(f.shown + ": " + path + ": the table " + table + " has no entry \"" + entry + "\"");
            return;
        }
        for (const auto& [k, v] : j.items()) Walk(f, v, path + "/" + k, ids);
    }

    const CheckOptions& _o;
    std::vector<std::string>& _out;
    std::vector<PackFile> _files;
    std::map<std::string, size_t> _index;
    std::vector<std::string> _locales;
    std::map<std::string, std::set<std::string>> _mixerParts;
    // Planet assets by planet id, filled by the first half of CheckIds for its second half. If two
    // assets share an id, the later one is kept here and the clash is reported.
    std::map<std::string, const PackFile*> _planetData;
};

}  // namespace

bool IsContentId(const std::string& id) {
    // A name of letters and digits, "_", then 8-4-4-4-12 lower-case hex digits. Checked by hand:
    // GCC 12's optimiser warns falsely inside std::regex under the sanitizers.
    constexpr size_t kUuid = 36;
    // The shortest valid id has 38 characters: one for the name, the "_" and 36 for the UUID. The
    // length test comes first, so that the index after it cannot wrap round.
    if (id.size() < kUuid + 2 || id[id.size() - kUuid - 1] != '_') return false;
    // For "Sol_" and a UUID the size is 40, so the name is 3 characters long and the UUID starts
    // at index 4.
    const size_t name = id.size() - kUuid - 1;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (size_t i = 0; i < name; ++i)
        if (!std::isalnum(static_cast<unsigned char>(id[i]))) return false;
    for (size_t i = 0; i < kUuid; ++i) {
        const char c = id[name + 1 + i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The four dash places accept nothing but '-', and the others nothing but a hex digit, so
        // upper-case A to F is refused.
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Needs no pack, so the sources can be checked by themselves. The rules do not depend on each
// other; their order only sets the order of a puzzle's messages.
std::vector<std::string> CheckPuzzleSources(const std::vector<PlanetSource>& planets) {
    std::vector<std::string> out;
    for (const PlanetSource& planet : planets) {
        for (const PuzzleSource& p : planet.puzzles) {
            CheckTeleports(planet, p, out);
            CheckConnections(planet, p, out);
            CheckPushCells(planet, p, out);
            CheckSlidingBlocks(planet, p, out);
            CheckToggles(planet, p, out);
            CheckFragments(planet, p, out);
            CheckBeat(planet, p, out);
            CheckObstacles(planet, p, out);
            CheckSlideCap(planet, p, out);
        }
    }
    return out;
}

// Returns the problems, with an empty list meaning that the content passed. filesChecked may be
// null, and it is left untouched when the check ends before the pack is loaded.
std::vector<std::string> CheckPack(const CheckOptions& options, size_t* filesChecked) {
    std::vector<std::string> out;
    std::vector<PlanetSource> planets;
    try {
        planets = ReadPuzzleSources(options.source);
    } catch (const SourceError& e) {
        out.push_back(e.what());
        return out;
    }
    // This assignment has to come before the Pack is made, which then adds its own messages to the
    // same list.
    out = CheckPuzzleSources(planets);
    // With no pack folder given, the check ends after the puzzle rules.
    if (options.pack.empty()) return out;
    Pack pack(options, out);
    pack.Load();
    pack.CheckReferences();
    pack.CheckLocales();
    pack.CheckIds(planets);
    pack.CheckNotes(planets);
    // Counts the JSON files that parsed; broken ones and other kinds of file are not included.
    if (filesChecked) *filesChecked = pack.Count();
    return out;
}

}  // namespace PuzzleTools
