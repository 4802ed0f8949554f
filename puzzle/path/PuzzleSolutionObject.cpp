/*
 * Searches the held solutions by puzzle id, front to back, and reads authored ones from JSON. The
 * lookups share FindSolution, while adding does its own search because it needs the position to
 * erase.
 */
#include "puzzle/path/PuzzleSolutionObject.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/persist/RecordJson.h"

namespace Zephyn {

void PuzzleSolutionObject::AddPuzzleSolution(const Solution& solution) {
    if (!solution) return;
    // Null entries are passed over before their id is read.
    auto held = std::find_if(puzzleSolutionSaves.begin(), puzzleSolutionSaves.end(),
                             [&](const Solution& s) { return s && s->puzzleID == solution->puzzleID; });
    if (held != puzzleSolutionSaves.end()) {
        // Relies on the enum's order: a greater value is a better score.
        if ((*held)->puzzleScore >= solution->puzzleScore) return;
        puzzleSolutionSaves.erase(held);
    }
    puzzleSolutionSaves.push_back(solution);
}

bool PuzzleSolutionObject::ListContains(const Solution& solution) const {
    return solution && FindSolution(solution->puzzleID) != nullptr;
}

// Just the argument's id counts; the record returned can be a different object with a different
// score.
PuzzleSolutionObject::Solution PuzzleSolutionObject::GetCurrentSolution(const Solution& solution) const {
    return solution ? FindSolution(solution->puzzleID) : nullptr;
}

PuzzleSolutionObject::Solution PuzzleSolutionObject::FindSolution(const std::string& puzzleID) const {
    for (const Solution& s : puzzleSolutionSaves)
        if (s && s->puzzleID == puzzleID) return s;
    return nullptr;
}

}  // namespace Zephyn

namespace Engine {

bool JsonCodec<std::shared_ptr<Zephyn::PathRecords::PuzzleSolutionSave>>::Read(
    const nlohmann::json& j, std::shared_ptr<Zephyn::PathRecords::PuzzleSolutionSave>& v) {
    // JSON null is a valid entry and reads as a null pointer, not as a failure.
    if (j.is_null()) {
        v = nullptr;
        return true;
    }
    if (!j.is_object()) return false;
    auto record = std::make_shared<Zephyn::PathRecords::PuzzleSolutionSave>();
    try {
        // Fills a fresh record, so a failure leaves v untouched. The dump is inside the try
        // because it throws on text that is not valid UTF-8.
        RecordJson::FromJsonOverwrite(j.dump(), *record);
    } catch (const std::exception&) {
        return false;
    }
    v = std::move(record);
    return true;
}

}  // namespace Engine

ZE_REGISTER(Zephyn::PuzzleSolutionObject)
