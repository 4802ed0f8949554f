#pragma once
// The best solution offered for each puzzle, kept in memory for the run. It feeds the development
// mode that starts the game with generated progress; normal play neither reads nor changes it, and
// nothing writes it back to its file.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/content/ScriptableObject.h"
#include "puzzle/path/PuzzleSolutionSave.h"

namespace Zephyn {

class PuzzleSolutionObject : public Engine::ScriptableObject {
    ZE_OBJECT(PuzzleSolutionObject, "Zephyn.PuzzleSolutionObject", Engine::ScriptableObject)

public:
    using Solution = std::shared_ptr<PathRecords::PuzzleSolutionSave>;

    // At most one record per puzzle id, the best offered; the very objects offered, not copies.
    // Authored entries may be null.
    std::vector<Solution> puzzleSolutionSaves;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("puzzleSolutionSaves", puzzleSolutionSaves);
    }

    // Keeps the better of the offered record and the one held for its id; ties keep the held one.
    // An improving record moves to the end of the list. A null solution is ignored.
    void AddPuzzleSolution(const Solution& solution);
    // Whether a record with the same puzzle id is held.
    bool ListContains(const Solution& solution) const;
    // The first held record with the same puzzle id, or null.
    Solution GetCurrentSolution(const Solution& solution) const;
    // The first held record with that id, or null.
    Solution FindSolution(const std::string& puzzleID) const;
};

}  // namespace Zephyn

namespace Engine {

// An authored solution is the same JSON object the progress file holds for it.
template <>
struct JsonCodec<std::shared_ptr<Zephyn::PathRecords::PuzzleSolutionSave>> {
    static bool Read(const nlohmann::json& j, std::shared_ptr<Zephyn::PathRecords::PuzzleSolutionSave>& v);
};

}  // namespace Engine
