#pragma once
// What the tests that play puzzles by touch share: the screen step that a drag takes each frame
// to snap to a grid direction in the puzzles' default view, and the progress file as it stands on
// disk (read by hand, so a test sees what a player's next start would load).
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/VectorInt.h"
#include "engine/persist/Gzip.h"
#include "engine/persist/PersistentData.h"
#include "foundation/save/SaveGameHandler.h"

namespace TouchDrag {

// One frame's finger move, in pixels, for a unit grid direction.
inline Engine::Vector2 ScreenStep(Engine::Vector2Int grid) {
    const float s = 20.0f;
    if (grid == Engine::Vector2Int(1, 0)) return {s, -s};
    if (grid == Engine::Vector2Int(0, 1)) return {s, s};
    if (grid == Engine::Vector2Int(-1, 0)) return {-s, s};
    return {-s, -s};
}

// The stored solution of a puzzle, read from the progress file on disk; null when absent.
inline nlohmann::json StoredSolution(const std::string& id) {
    // The save handler writes on a background thread; the file is whole once its writes are done.
    Heddlow::SaveGameHandler::WaitForWrites();
    std::ifstream in(Engine::PersistentData::Path() / "ZephynProgress.qzv", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 2 || bytes[0] != 0xDE) return nullptr;
    const std::vector<uint8_t> text = Engine::Gzip::Decompress(std::span<const uint8_t>(bytes).subspan(1), 1u << 22);
    const nlohmann::json record = nlohmann::json::parse(text.begin(), text.end());
    for (const auto& solution : record.at("puzzleSolutions"))
        if (solution.at("puzzleID") == id) return solution;
    return nullptr;
}

}  // namespace TouchDrag
