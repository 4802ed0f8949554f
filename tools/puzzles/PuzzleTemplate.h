#pragma once
// Turns puzzle sources into the content the game loads: one template per puzzle
// ("puzzles/<Planet>/<Puzzle>.prefab.json", the puzzle object with all its parts and one object
// per cell), its note player ("puzzles/<Planet>/<Puzzle>Notes.asset.json") and, when the planet's
// template is there, that template again with its puzzle slots replaced by its puzzles.
//
// A connection partner lives in another puzzle, and a reference reaches only within one file: a
// puzzle's own template leaves its partners empty, and the planet template joins them.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PuzzleSource.h"

namespace PuzzleTools {

using Json = nlohmann::ordered_json;

// Content paths of what the generator writes.
std::string PuzzleTemplatePath(const PlanetSource& planet, const PuzzleSource& puzzle);
std::string NotePlayerPath(const PlanetSource& planet, const PuzzleSource& puzzle);
// The planet's template, relative to the content folder: the planet as the world authors it, with
// a puzzle slot per puzzle, named like the puzzle. The planet with its puzzles replaces it in the
// build tree under the same path, the one the sun systems name.
std::string PlanetTemplatePath(const PlanetSource& planet);

// The puzzle's template, connection partners left empty.
Json PuzzleTemplate(const PlanetSource& planet, const PuzzleSource& puzzle);
// The note player asset of the puzzle's sound emitters.
Json NotePlayer(const PlanetSource& planet, const PuzzleSource& puzzle);
// The base template with every slot named like a puzzle of the planet replaced by that puzzle,
// connections joined. baseFile names the base in messages.
Json PlanetTemplate(const PlanetSource& planet, const Json& base, const std::string& baseFile);

// Writes files under a content folder, only where their bytes change (so the build reruns only
// what depends on them), and deletes what the previous run wrote and this one did not.
class ContentWriter {
public:
    ContentWriter(std::filesystem::path root, std::string manifest);
    void Write(const std::string& contentPath, const std::string& bytes);
    void WriteJson(const std::string& contentPath, const Json& value);
    // Deletes stale files, then writes the manifest (last, so it marks a finished run).
    void Finish();
    size_t Written() const { return _written; }
    size_t Files() const { return _files.size(); }

private:
    std::filesystem::path _root;
    std::string _manifest;
    std::vector<std::string> _files;
    size_t _written = 0;
};

// Generates everything of the sources under contentDir into outDir; answers the number of files.
size_t GeneratePuzzles(const std::vector<PlanetSource>& planets, const std::filesystem::path& contentDir,
                       const std::filesystem::path& outDir);

}  // namespace PuzzleTools
