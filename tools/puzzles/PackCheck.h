#pragma once
// The content checker: rules over the whole pack that no single loader sees. Each problem is one
// line naming the file and the field ("content/puzzles/Kalimba/Tinewood.txt:14: puzzle
// Tinewood_Puzzle2: map: 3 teleport cells; a grid holds none or one pair", "content/world/...json:
// /objects/0/components/3/planetStyle: no object with id 9 in this file").
//
// Rules: every reference resolves (asset paths, template instances, in-file ids, mixer parts,
// localised entries); ids have the form name_uuid, are unique, and so are planets' short ids and
// puzzle ids; teleports come in pairs; connection partners are mutual, on the grid and leave it
// with a valid exit direction; push-block cubes stand on field lines; ice and bumpy blocks have
// room to move; toggle cells and switches come together; beat cells can be entered; every moving
// obstacle has its line and a route to move on; note players name an
// instrument whose samples hold every note under every step of the planet's pattern; no slide
// can reach the 32-cell cap; every localised entry has a text in every locale.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PuzzleSource.h"

namespace PuzzleTools {

struct CheckOptions {
    // The content sources (the repository's content folder).
    std::filesystem::path source;
    // The assembled pack (the build tree's content folder); empty checks the puzzle sources only.
    std::filesystem::path pack;
    // The short form of a planet id that names its jam file; the game's rule by default.
    std::function<std::string(const std::string&)> shortId;
};

// The puzzle rules that need nothing but the sources.
std::vector<std::string> CheckPuzzleSources(const std::vector<PlanetSource>& planets);
// Every rule; the sources are read from options.source.
std::vector<std::string> CheckPack(const CheckOptions& options, size_t* filesChecked = nullptr);

// Whether id has the form of a content id: a name, "_", a lower-case UUID.
bool IsContentId(const std::string& id);

}  // namespace PuzzleTools
