#pragma once
// The puzzle sources: one text file per planet under content/puzzles/<System>/<Planet>.txt,
// holding the planet's six puzzles in the order of its puzzle slots; pack.txt beside them lists
// the systems and planets in galaxy order. Each puzzle is an ASCII map
// of its grid, one character per cell, and a short list of features; content/puzzles/README.md
// describes the format. Reading checks the form of every line; what the content means (pairs,
// partners, ranges) is the content checker's to judge.
//
// Errors name the file, the line and the field: "content/puzzles/Kalimba/Tinewood.txt:12: notes:
// a degree is a whole number".
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math/VectorInt.h"

namespace PuzzleTools {

using Engine::Vector2Int;

class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class CellKind {
    Open,       // '.'
    Closed,     // '#': in the field, not traversable
    Start,      // 'S': open, the loop's start
    Emitter,    // 'E': open, a sound emitter
    Teleport,   // 'T': open, one of the grid's teleport pair
    Blocked,    // 'X': open but blocked as authored
    Connection, // 'a' to 'z': open, a connection into a puzzle of the same planet
    PushBlock,  // 'P': a push-block cube waiting outside the field
    Ice,        // 'I': open, an ice block stands on it
    Bumpy,      // 'B': open, a bumpy block stands on it
    ToggleOpen,   // 'O': a toggle cell, open as authored; the puzzle's switch flips it
    ToggleClosed, // 'C': a toggle cell, closed as authored
    Fragment,       // 'F': open, in the puzzle's fragment group: displaced and blocked until the
                    // path lies on the fragment button
    FragmentButton, // 'K': open, the fragment group's button
    BeatOpen,       // 'Q': a beat cell, open until the first flip; flips on the quarter ticks
    BeatClosed,     // 'R': a beat cell played reversed, closed until the first flip
    Obstacle,       // 'M': open, a moving obstacle starts on it
};

// A moving obstacle's settings: the way of its first move and its beat.
struct ObstacleSetting {
    Vector2Int direction{0, 1};
    bool doubleTempo = false;
    int line = 0;
};

struct Cell {
    Vector2Int position;
    CellKind kind = CellKind::Open;
    // The map character; the connection's label for a connection cell.
    char symbol = '.';
    int line = 0;
};

struct Connection {
    char label = 'a';
    Vector2Int position;
    std::string partnerPuzzle;
    char partnerLabel = 'a';
    // The direction in which a path arriving through this connection moves on into this grid.
    Vector2Int exit;
    int line = 0;
};

// The puzzle's note player: which notes the sound emitters play, on which note grid.
struct NoteModel {
    enum class Kind { Sequence, Chords, Percussion };
    Kind kind = Kind::Sequence;
    // Sequence 0 or Random 1, as the note players number them.
    int selectStyle = 0;
    std::vector<int> degrees;
    std::vector<std::vector<int>> chords;
    // A Metronome tick rate: 20, 40, 80, 160 or 320.
    int playbackRate = 80;
    // The instrument's content path; the planet's unless the puzzle names its own.
    std::string instrument;
    int line = 0;
    int rateLine = 0;
    int instrumentLine = 0;
};

struct PuzzleSource {
    std::string name;
    int line = 0;
    bool intro = false;
    // The line of the puzzle's switch, which flips every toggle cell; 0 without one.
    int switchLine = 0;
    // The line of "beat double": the beat cells flip on every quarter tick, not every second one;
    // 0 without it.
    int beatDoubleLine = 0;
    // One per obstacle cell 'M', in map order.
    std::vector<ObstacleSetting> obstacles;
    std::optional<Vector2Int> start;
    // In map order: top row first, left to right.
    std::vector<Cell> cells;
    std::vector<Connection> connections;
    NoteModel notes;
    // The planet turns by it when the puzzle faces the camera (degrees about x, y, z).
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    // The view angle and extra turn of the drag mapping, in degrees.
    float cubeAngle = 45.0f;
    int turn = 0;
    int mapLine = 0;
    std::vector<std::string> rows;

    // Null when no cell stands there (push-block cubes included).
    const Cell* CellAt(Vector2Int position) const;
    const Connection* FindConnection(char label) const;
    // Smallest and largest position over the field (every cell but the push-block cubes).
    Vector2Int FieldMin() const;
    Vector2Int FieldMax() const;
    bool HasLoopPoint() const { return start.has_value(); }
    int EmitterCount() const;
    bool BeatDouble() const { return beatDoubleLine != 0; }
    // The settings of the obstacle standing on cell, null when none was written for it.
    const ObstacleSetting* ObstacleOn(Vector2Int cell) const;
};

struct PlanetSource {
    // The name messages show, relative to the repository: "content/puzzles/Kalimba/Tinewood.txt".
    std::string file;
    // The folder under content/puzzles: the sun system the planet belongs to.
    std::string system;
    std::string name;
    std::string planetID;
    std::string instrument;
    std::string pattern;
    int nameLine = 0, idLine = 0, instrumentLine = 0, patternLine = 0;
    std::vector<PuzzleSource> puzzles;

    const PuzzleSource* FindPuzzle(const std::string& puzzleName) const;
    // "<file>:<line>: <field>: <message>"
    std::string Where(int line, const std::string& field) const;
    // The puzzle's id in the progress record: planet id, "-", puzzle object name.
    std::string PuzzleID(const PuzzleSource& p) const { return planetID + "-" + p.name; }
};

// Reads one planet file; shownName is the name its messages use.
PlanetSource ReadPlanetSource(const std::filesystem::path& fullPath, const std::string& shownName,
                              const std::string& system);
PlanetSource ParsePlanetSource(const std::string& text, const std::string& shownName, const std::string& system);
// Every planet of the pack in galaxy order, as <contentDir>/puzzles/pack.txt lists the sun systems
// and their planets; each planet's file is <System>/<Planet>.txt beside it, and every file there is
// listed. Messages name the files as "content/puzzles/...".
std::vector<PlanetSource> ReadPuzzleSources(const std::filesystem::path& contentDir);

// "up", "down", "left", "right" for the four grid steps, else "(x, y)".
std::string DirectionName(Vector2Int direction);
std::string PositionText(Vector2Int position);

}  // namespace PuzzleTools
