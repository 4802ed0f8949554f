/*
 * Turns the text sources of the puzzles into PlanetSource values and throws SourceError, with file
 * and line, at the first thing that does not hold. ReadPuzzleSources walks the index pack.txt,
 * ReadPlanetSource loads each listed file, and ParsePlanetSource goes through it line by line,
 * handing map blocks to ReadMap and note lines to ReadNotes. Word-level parsing goes through one
 * Reader, which also words the errors. Planet settings must stand before the first puzzle, since a
 * puzzle takes over the planet's instrument when it opens. The lookups at the end work on the
 * finished values by linear search.
 */
#include "PuzzleSource.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace PuzzleTools {

namespace {

// Far beyond any puzzle; only here so that a damaged file cannot make the tools build huge grids.
constexpr int kMaxMapSide = 64;
// Checked before a puzzle is added, so a planet file may hold 64 puzzles and the 65th "puzzle"
// line fails.
constexpr int kMaxPuzzles = 64;
// 1 MB (1048576 bytes). The limit applies to the text already in memory, before it is split into
// lines.
constexpr size_t kMaxFileBytes = 1 << 20;

// Strips spaces, tabs and the '\r' that files with Windows line ends keep when read in binary.
// Text of nothing but these gives "", which the callers treat as a blank line.
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits on runs of whitespace, so no word is empty. A trimmed, non-empty line therefore has at
// least one word, and callers may read w[0] without a check.
std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A letter first, then letters, digits or '_'. Names from pack.txt become parts of a path, and
// this rule keeps '/' and '.' out of them. The casts to unsigned char matter because the character
// functions are undefined for negative values.
bool IsName(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Converts single words to values and reports failures for one file. It keeps its own copy of the
// shown name and no parsing state, so the line and the field are passed with each call.
class Reader {
public:
    Reader(const std::string& file) : _file(file) {}

    // Throws in every case, and [[noreturn]] tells the compiler so. Callers rely on it: code after
    // a failed check may use the value as valid, and Direction and Rate can end without a return.
    [[noreturn]] void Fail(int line, const std::string& field, const std::string& message) const {
        throw SourceError(_file + ":" + std::to_string(line) + ": " + field + ": " + message);
    }

    // Accepts a word when the whole of it is a number within low to high, both ends included.
    int Int(int line, const std::string& field, const std::string& word, int low, int high) const {
        size_t used = 0;
        long value = 0;
        try {
            // stol stops at the first character that does not fit and reports how far it got: for
            // "12x" used is 2 while the word has 3 characters, so the word is refused. A number
            // too large for long throws and ends up refused as well.
            value = std::stol(word, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // The empty word needs its own test: stol throws for it, used becomes 0, and 0 equals its
        // size.
        if (used != word.size() || word.empty())
            Fail(line, field, "\"" + word + "\" is not a whole number");
        // Compared while still a long, so the narrowing to int below happens with a value already
        // known to fit.
        if (value < low || value > high)
            Fail(line, field, std::to_string(value) + " is outside " + std::to_string(low) + " to " + std::to_string(high));
        return int(value);
    }

    // The same whole-word rule as Int, for decimals.
    float Number(int line, const std::string& field, const std::string& word, float low, float high) const {
        size_t used = 0;
        float value = 0.0f;
        try {
            value = std::stof(word, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stof also reads "nan" and "inf". NaN has to be stopped here, because both range
        // comparisons below are false for it and would let it through.
        if (used != word.size() || word.empty() || !std::isfinite(value))
            Fail(line, field, "\"" + word + "\" is not a number");
        if (value < low || value > high)
            Fail(line, field, word + " is outside " + std::to_string(int(low)) + " to " + std::to_string(int(high)));
        return value;
    }

    // Unit steps on a grid whose y grows upwards, matching the positions ReadMap assigns.
    // DirectionName is the inverse.
    Vector2Int Direction(int line, const std::string& field, const std::string& word) const {
        if (word == "up") return {0, 1};
        if (word == "down") return {0, -1};
        if (word == "left") return {-1, 0};
        if (word == "right") return {1, 0};
        Fail(line, field, "\"" + word + "\" is not a direction (up, down, left or right)");
    }

    // The stored rate is ten times the number in the word: "Sub16" gives 160. Spelling and case
    // must match exactly.
    int Rate(int line, const std::string& word) const {
        static const std::pair<const char*, int> rates[] = {
            {"Sub2", 20}, {"Sub4", 40}, {"Sub8", 80}, {"Sub16", 160}, {"Sub32", 320}};
        for (const auto& [name, value] : rates)
            if (word == name) return value;
        Fail(line, "rate", "\"" + word + "\" is not a note grid (Sub2, Sub4, Sub8, Sub16 or Sub32)");
    }

private:
    std::string _file;
};

// Maps a map character to its kind. The result Open is also what an unknown character returns, so
// the caller must look at known first. All letters a to z share the kind Connection; which one it
// was survives in the cell's symbol. The hole '-' is unknown here, as ReadMap skips it beforehand.
CellKind KindOf(char c, bool& known) {
    known = true;
    switch (c) {
        case '.': return CellKind::Open;
        case '#': return CellKind::Closed;
        case 'S': return CellKind::Start;
        case 'E': return CellKind::Emitter;
        case 'T': return CellKind::Teleport;
        case 'X': return CellKind::Blocked;
        case 'P': return CellKind::PushBlock;
        case 'I': return CellKind::Ice;
        case 'B': return CellKind::Bumpy;
        case 'O': return CellKind::ToggleOpen;
        case 'C': return CellKind::ToggleClosed;
        case 'F': return CellKind::Fragment;
        case 'K': return CellKind::FragmentButton;
        case 'Q': return CellKind::BeatOpen;
        case 'R': return CellKind::BeatClosed;
        case 'M': return CellKind::Obstacle;
        default: break;
    }
    if (c >= 'a' && c <= 'z') return CellKind::Connection;
    known = false;
    return CellKind::Open;
}

// Fills rows, cells and start of the puzzle from the trimmed rows, each paired with its line in
// the file. Cells are appended row by row from the top and left to right, an order ObstacleOn
// depends on. Rows may differ in length; positions past the end of a short row have no cell, just
// like '-'.
void ReadMap(PuzzleSource& p, const std::vector<std::pair<int, std::string>>& rows, const std::string& field,
             const Reader& r) {
    if (rows.empty()) r.Fail(p.mapLine, field, "the map has no rows");
    if (int(rows.size()) > kMaxMapSide) r.Fail(p.mapLine, field, "more than " + std::to_string(kMaxMapSide) + " rows");
    const int height = int(rows.size());
    for (int r0 = 0; r0 < height; ++r0) {
        const auto& [line, text] = rows[size_t(r0)];
        if (int(text.size()) > kMaxMapSide) r.Fail(line, field, "more than " + std::to_string(kMaxMapSide) + " cells in a row");
        p.rows.push_back(text);
        for (int x = 0; x < int(text.size()); ++x) {
            const char c = text[size_t(x)];
            if (c == '-') continue;
            bool known = false;
            const CellKind kind = KindOf(c, known);
            if (!known)
                r.Fail(line, field, std::string("'") + c +
                                        "' is not a cell (. # - S E T X P I B O C F K Q R M, or a letter a to z for a connection)");
            Cell cell;
            // The text runs from the top down while y runs up, so the row index is flipped: in a
            // map of 3 rows the first row gets y = 2 and the last y = 0.
            cell.position = Vector2Int(x, height - 1 - r0);
            cell.kind = kind;
            cell.symbol = c;
            cell.line = line;
            if (kind == CellKind::Start) {
                // A second 'S' fails, but a map without any 'S' passes and leaves start unset.
                if (p.start) r.Fail(line, field, "a second start cell 'S'; a loop has one start");
                p.start = cell.position;
            }
            // Runs before the new cell is appended, so a label is compared with earlier cells and
            // does not find itself.
            if (kind == CellKind::Connection && std::any_of(p.cells.begin(), p.cells.end(), [&](const Cell& o) {
                    return o.kind == CellKind::Connection && o.symbol == c;
                }))
                r.Fail(line, field, std::string("connection '") + c + "' stands twice; each label names one cell");
            p.cells.push_back(cell);
        }
    }
    // Push-block cells don't count as field. At least one other cell must exist, otherwise
    // FieldMin and FieldMax would return their starting values instead of real bounds.
    const bool anyField = std::any_of(p.cells.begin(), p.cells.end(), [](const Cell& c) { return c.kind != CellKind::PushBlock; });
    if (!anyField) r.Fail(p.mapLine, field, "the map has no cell of the field");
}

// Reads a whole "notes" line, with w[0] being the key itself. Instrument and rate are left alone,
// so their lines may stand before or after this one.
void ReadNotes(NoteModel& n, const std::vector<std::string>& w, int line, const std::string& field, const Reader& r) {
    n.line = line;
    if (w.size() < 2) r.Fail(line, field, "expected sequence, random, chords or percussion");
    // Index of the first note word: 2 after "notes sequence", 3 after "notes chords sequence",
    // where the order of play takes one more word.
    size_t i = 2;
    if (w[1] == "percussion") {
        n.kind = NoteModel::Kind::Percussion;
        if (w.size() > 2) r.Fail(line, field, "a percussion player takes no notes");
        return;
    }
    if (w[1] == "sequence" || w[1] == "random") {
        n.kind = NoteModel::Kind::Sequence;
        // 0 plays in the order written, 1 picks at random; chords use the same two values.
        n.selectStyle = w[1] == "random" ? 1 : 0;
    } else if (w[1] == "chords") {
        n.kind = NoteModel::Kind::Chords;
        if (w.size() < 3 || (w[2] != "sequence" && w[2] != "random"))
            r.Fail(line, field, "chords are played in sequence or at random: \"notes chords sequence 0,2,4 ...\"");
        n.selectStyle = w[2] == "random" ? 1 : 0;
        i = 3;
    } else {
        r.Fail(line, field, "\"" + w[1] + "\" is not a note player (sequence, random, chords or percussion)");
    }
    if (i >= w.size()) r.Fail(line, field, "no notes");
    // Starts from empty lists, so the notes of this line replace whatever the model held before
    // instead of adding to it.
    n.degrees.clear();
    n.chords.clear();
    for (; i < w.size(); ++i) {
        if (n.kind == NoteModel::Kind::Sequence) {
            n.degrees.push_back(r.Int(line, field, w[i], -99, 99));
            continue;
        }
        // Each word is one chord, its degrees split at commas: "chords sequence 0,2,4 1,3,5" gives
        // two chords of three degrees. An empty piece, as in "0,,4", fails in Int.
        std::vector<int> chord;
        std::stringstream parts(w[i]);
        for (std::string d; std::getline(parts, d, ',');) chord.push_back(r.Int(line, field, d, -99, 99));
        if (chord.empty()) r.Fail(line, field, "an empty chord");
        n.chords.push_back(chord);
    }
}

}  // namespace

// Returns a pointer into cells, or null where the map has a hole or ends. It stays valid as long
// as cells is not changed.
const Cell* PuzzleSource::CellAt(Vector2Int position) const {
    for (const Cell& c : cells)
        if (c.position == position) return &c;
    return nullptr;
}

// Null when no "connect" line has this label. The parser uses it both to refuse a repeated label
// and to find connection cells without a line.
const Connection* PuzzleSource::FindConnection(char label) const {
    for (const Connection& c : connections)
        if (c.label == label) return &c;
    return nullptr;
}

// Lowest x and lowest y over the field cells, taken separately, so the corner itself may be a
// hole. The starting value lies just past the largest possible position, 63, so the first field
// cell replaces it.
Vector2Int PuzzleSource::FieldMin() const {
    Vector2Int m(kMaxMapSide, kMaxMapSide);
    for (const Cell& c : cells)
        if (c.kind != CellKind::PushBlock) m = Vector2Int(std::min(m.x, c.position.x), std::min(m.y, c.position.y));
    return m;
}

// Counterpart of FieldMin with the highest x and y, both inclusive: the field is FieldMax -
// FieldMin + 1 cells wide and high. Starts below zero so that a field cell at (0, 0) counts.
Vector2Int PuzzleSource::FieldMax() const {
    Vector2Int m(-1, -1);
    for (const Cell& c : cells)
        if (c.kind != CellKind::PushBlock) m = Vector2Int(std::max(m.x, c.position.x), std::max(m.y, c.position.y));
    return m;
}

int PuzzleSource::EmitterCount() const {
    return int(std::count_if(cells.begin(), cells.end(), [](const Cell& c) { return c.kind == CellKind::Emitter; }));
}

const PuzzleSource* PlanetSource::FindPuzzle(const std::string& puzzleName) const {
    for (const PuzzleSource& p : puzzles)
        if (p.name == puzzleName) return &p;
    return nullptr;
}

// Builds the same "file:line: field" prefix as Reader::Fail, so later checks can word their
// problems alike.
std::string PlanetSource::Where(int line, const std::string& field) const {
    return file + ":" + std::to_string(line) + ": " + field;
}

// One pass over the lines, with p as the state: null while planet settings are read, then the
// puzzle being filled. Settings that may come in any order are compared when the puzzle ends, in
// finishPuzzle; the planet's own required settings are checked after the last line.
PlanetSource ParsePlanetSource(const std::string& text, const std::string& shownName, const std::string& system) {
    PlanetSource planet;
    planet.file = shownName;
    planet.system = system;
    const Reader r(shownName);
    if (text.size() > kMaxFileBytes) r.Fail(1, "file", "larger than 1 MB; a planet's puzzles are a few kilobytes");

    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    // Points into planet.puzzles, which may move its elements when it grows. It has to be set
    // again right after each emplace_back and must not be kept across one.
    PuzzleSource* p = nullptr;
    bool notesSet = false;
    // Closes the current puzzle; does nothing before the first. It must run both when the next
    // "puzzle" line appears and after the last line, or the last puzzle would go unchecked.
    auto finishPuzzle = [&] {
        if (!p) return;
        // An accepted map leaves at least one cell, so an empty list means there was no map.
        if (p->cells.empty()) r.Fail(p->line, "puzzle " + p->name, "no map");
        if (!notesSet) r.Fail(p->line, "puzzle " + p->name, "no notes: every puzzle names its note player");
        // A "connect" line may stand above the map, so the position of its cell can be filled in
        // no earlier than here. Together with the loop below, this pairs every connection cell
        // with exactly one line.
        for (Connection& c : p->connections) {
            const Cell* cell = nullptr;
            for (const Cell& k : p->cells)
                if (k.kind == CellKind::Connection && k.symbol == c.label) cell = &k;
            if (!cell) r.Fail(c.line, "puzzle " + p->name + ": connect", std::string("no cell '") + c.label + "' in the map");
            c.position = cell->position;
        }
        for (const Cell& k : p->cells)
            if (k.kind == CellKind::Connection && !p->FindConnection(k.symbol))
                r.Fail(k.line, "puzzle " + p->name + ": map", std::string("connection cell '") + k.symbol + "' has no \"connect\" line");
    };

    for (size_t li = 0; li < lines.size(); ++li) {
        const int line = int(li) + 1;
        const std::string t = Trim(lines[li]);
        // '#' opens a comment here but is a closed cell inside a map. The two don't clash because
        // the map branch consumes its rows itself and moves li past them.
        if (t.empty() || t[0] == '#') continue;
        const std::vector<std::string> w = Words(t);
        const std::string& key = w[0];
        // Value of a setting that takes exactly one word. The reference points into w and lasts
        // for this line, so the callers copy what they keep.
        auto one = [&](const std::string& field) -> const std::string& {
            if (w.size() != 2) r.Fail(line, field, "expected one value");
            return w[1];
        };

        if (key == "puzzle") {
            // Before p moves on, so a fault in the previous puzzle is reported ahead of one in
            // this line.
            finishPuzzle();
            const std::string& name = one("puzzle");
            if (!IsName(name)) r.Fail(line, "puzzle", "\"" + name + "\" is not a name (letters, digits, _)");
            if (planet.FindPuzzle(name)) r.Fail(line, "puzzle", "a second puzzle named " + name);
            if (int(planet.puzzles.size()) >= kMaxPuzzles) r.Fail(line, "puzzle", "too many puzzles");
            planet.puzzles.emplace_back();
            p = &planet.puzzles.back();
            p->name = name;
            p->line = line;
            // The planet's instrument is the default. It is final by now, as planet settings are
            // refused once a puzzle has begun; an "instrument" line inside the puzzle replaces it.
            p->notes.instrument = planet.instrument;
            notesSet = false;
            continue;
        }
        if (!p) {
            if (key == "planet") {
                planet.name = one("planet");
                planet.nameLine = line;
                if (!IsName(planet.name)) r.Fail(line, "planet", "\"" + planet.name + "\" is not a name");
            } else if (key == "id") {
                planet.planetID = one("id");
                planet.idLine = line;
            } else if (key == "instrument") {
                planet.instrument = one("instrument");
                planet.instrumentLine = line;
            } else if (key == "pattern") {
                planet.pattern = one("pattern");
                planet.patternLine = line;
            } else {
                r.Fail(line, key, "not a planet setting (planet, id, instrument, pattern) before the first puzzle");
            }
            continue;
        }
        const std::string field = "puzzle " + p->name + ": " + key;
        if (key == "map") {
            if (!p->cells.empty()) r.Fail(line, field, "a second map");
            p->mapLine = line;
            std::vector<std::pair<int, std::string>> rows;
            size_t lj = li + 1;
            // Takes every line up to "end" as a row, blank and '#' lines included, and keeps its
            // line number for errors. Trimming removes leading spaces, so indentation does not
            // shift the columns.
            for (; lj < lines.size() && Trim(lines[lj]) != "end"; ++lj) rows.emplace_back(int(lj) + 1, Trim(lines[lj]));
            if (lj >= lines.size()) r.Fail(line, field, "the map has no \"end\" line");
            for (const auto& [rowLine, row] : rows)
                if (row.empty()) r.Fail(rowLine, field, "an empty row; write holes as '-'");
            ReadMap(*p, rows, field, r);
            // Lands on the "end" line; the loop's ++li then goes on with the line after it.
            li = lj;
        } else if (key == "intro") {
            if (w.size() != 1) r.Fail(line, field, "takes no value");
            p->intro = true;
        } else if (key == "switch") {
            if (w.size() != 1) r.Fail(line, field, "takes no value");
            // The line number doubles as the flag: lines count from 1, so 0 means no switch yet.
            // beatDoubleLine works the same way.
            if (p->switchLine) r.Fail(line, field, "a second switch; one switch flips every toggle cell");
            p->switchLine = line;
        } else if (key == "beat") {
            if (w.size() != 2 || w[1] != "double") r.Fail(line, field, "expected \"beat double\"");
            if (p->beatDoubleLine) r.Fail(line, field, "a second beat line");
            p->beatDoubleLine = line;
        } else if (key == "obstacle") {
            if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && w[2] != "double"))
                r.Fail(line, field, "expected \"obstacle <up|down|left|right> [double]\"");
            ObstacleSetting o;
            o.direction = r.Direction(line, field, w[1]);
            o.doubleTempo = w.size() == 3;
            o.line = line;
            // The order of these lines matters: the first belongs to the first 'M' in the map, the
            // second to the next. ObstacleOn does the pairing.
            p->obstacles.push_back(o);
        } else if (key == "notes") {
            ReadNotes(p->notes, w, line, field, r);
            notesSet = true;
        } else if (key == "rate") {
            p->notes.playbackRate = r.Rate(line, one(field));
            p->notes.rateLine = line;
        } else if (key == "instrument") {
            p->notes.instrument = one(field);
            p->notes.instrumentLine = line;
        } else if (key == "rotation") {
            if (w.size() != 4) r.Fail(line, field, "expected three angles in degrees: x y z");
            // The words after the key, w[1] to w[3], become the angles x, y and z.
            for (int k = 0; k < 3; ++k) p->rotation[k] = r.Number(line, field, w[size_t(k) + 1], -360.0f, 360.0f);
        } else if (key == "angle") {
            p->cubeAngle = r.Number(line, field, one(field), 0.0f, 360.0f);
        } else if (key == "turn") {
            // Whole degrees up to 359, so a full turn has to be written as 0, whereas "angle" also
            // accepts 360.
            p->turn = r.Int(line, field, one(field), 0, 359);
        } else if (key == "connect") {
            // For example "connect a Other_Puzzle b exit up": cell 'a' of this puzzle leads to
            // label 'b' of Other_Puzzle and is left upwards. The partner is stored as written and
            // not looked up here.
            if (w.size() != 6 || w[4] != "exit")
                r.Fail(line, field, "expected \"connect <label> <puzzle> <label> exit <direction>\"");
            Connection c;
            c.line = line;
            if (w[1].size() != 1 || w[1][0] < 'a' || w[1][0] > 'z') r.Fail(line, field, "a label is one letter a to z");
            if (w[3].size() != 1 || w[3][0] < 'a' || w[3][0] > 'z') r.Fail(line, field, "a label is one letter a to z");
            c.label = w[1][0];
            c.partnerPuzzle = w[2];
            c.partnerLabel = w[3][0];
            c.exit = r.Direction(line, field, w[5]);
            if (p->FindConnection(c.label)) r.Fail(line, field, std::string("a second line for '") + c.label + "'");
            p->connections.push_back(c);
        } else {
            r.Fail(line, field,
                   "not a puzzle setting (map, intro, switch, beat, obstacle, notes, rate, instrument, rotation, angle, turn, connect)");
        }
    }
    finishPuzzle();
    // The name comes first because the checks below report at nameLine, which is set once a name
    // has been read.
    if (planet.name.empty()) r.Fail(1, "planet", "the file names no planet (\"planet <Name>\")");
    if (planet.planetID.empty()) r.Fail(planet.nameLine, "id", "the planet has no id (\"id <Name>_<uuid>\")");
    if (planet.instrument.empty()) r.Fail(planet.nameLine, "instrument", "the planet names no instrument");
    if (planet.pattern.empty()) r.Fail(planet.nameLine, "pattern", "the planet names no pattern");
    if (planet.puzzles.empty()) r.Fail(planet.nameLine, "puzzle", "the planet has no puzzles");
    return planet;
}

// Reads the file in binary and passes it on whole. shownName is what errors print in place of the
// full path. An empty file gets as far as the parser and fails there for naming no planet.
PlanetSource ReadPlanetSource(const std::filesystem::path& fullPath, const std::string& shownName,
                              const std::string& system) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) throw SourceError(shownName + ": the file cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParsePlanetSource(ss.str(), shownName, system);
}

// Returns the planets in the order of pack.txt. A "system" line holds for all "planet" lines after
// it until the next one, so "system Kalimba" then "planet Tinewood" reads Kalimba/Tinewood.txt.
std::vector<PlanetSource> ReadPuzzleSources(const std::filesystem::path& contentDir) {
    namespace fs = std::filesystem;
    const fs::path root = contentDir / "puzzles";
    const std::string index = "content/puzzles/pack.txt";
    std::ifstream in(root / "pack.txt", std::ios::binary);
    if (!in) throw SourceError(index + ": the file cannot be read");
    std::vector<PlanetSource> planets;
    std::set<std::string> listed;
    std::string system;
    int line = 0;
    for (std::string text; std::getline(in, text);) {
        ++line;
        const std::string t = Trim(text);
        if (t.empty() || t[0] == '#') continue;
        const std::vector<std::string> w = Words(t);
        const std::string where = index + ":" + std::to_string(line) + ": " + w[0];
        if (w.size() != 2 || !IsName(w[1])) throw SourceError(where + ": expected \"" + w[0] + " <Name>\"");
        if (w[0] == "system") {
            system = w[1];
        } else if (w[0] == "planet") {
            if (system.empty()) throw SourceError(where + ": a planet belongs to the system named before it");
            const std::string rel = system + "/" + w[1] + ".txt";
            // The key is system and planet together, so the same planet name may stand under two
            // systems.
            if (!listed.insert(rel).second) throw SourceError(where + ": " + w[1] + " is listed twice");
            planets.push_back(ReadPlanetSource(root / rel, "content/puzzles/" + rel, system));
            // File name and "planet" line must agree, so that the index entry, the file and the
            // parsed name all mean the same planet.
            if (planets.back().name != w[1])
                throw SourceError(planets.back().file + ":" + std::to_string(planets.back().nameLine) +
                                  ": planet: the file of " + w[1] + " names the planet " + planets.back().name);
        } else {
            throw SourceError(where + ": not a line of the pack (system, planet)");
        }
    }
    // A source that the index does not list would silently drop out of the game.
    if (fs::is_directory(root))
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file() || e.path().extension() != ".txt" || e.path().filename() == "pack.txt") continue;
            // generic_string gives '/' on every platform, which is how the entries of listed are
            // written; with '\\' on Windows the lookup would miss.
            const std::string rel = fs::relative(e.path(), root).generic_string();
            if (!listed.count(rel)) throw SourceError("content/puzzles/" + rel + ": not listed in " + index);
        }
    return planets;
}

// Counts the 'M' cells in map order and returns the "obstacle" line with the same index: for the
// second 'M', obstacles[1]. Null means either that the cell holds no obstacle or that there are
// fewer lines than 'M' cells.
const ObstacleSetting* PuzzleSource::ObstacleOn(Vector2Int cell) const {
    size_t i = 0;
    for (const Cell& c : cells) {
        if (c.kind != CellKind::Obstacle) continue;
        if (c.position == cell) return i < obstacles.size() ? &obstacles[i] : nullptr;
        ++i;
    }
    return nullptr;
}

// The word for a unit step, as Direction reads it. Any other vector comes back as coordinates, so
// a message can still show it.
std::string DirectionName(Vector2Int d) {
    if (d == Vector2Int(0, 1)) return "up";
    if (d == Vector2Int(0, -1)) return "down";
    if (d == Vector2Int(-1, 0)) return "left";
    if (d == Vector2Int(1, 0)) return "right";
    return PositionText(d);
}

std::string PositionText(Vector2Int p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

}  // namespace PuzzleTools
