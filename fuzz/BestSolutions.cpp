// The best-solutions asset as the content folder holds it: any text loaded as the asset, every
// record it gives looked up and offered again, and each one written out as a progress save
// writes it and read back to the same text.
#include "FuzzSupport.h"

#include "engine/content/Assets.h"
#include "engine/content/ScriptableObject.h"
#include "engine/persist/RecordJson.h"
#include "puzzle/path/PuzzleSolutionObject.h"

using Zephyn::PuzzleSolutionObject;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FreshEngine();
    Fuzz::WriteScratch("content/puzzles/PuzzleSolutions.asset.json", Fuzz::Text(data, size));
    auto* asset = Engine::Assets::Load<PuzzleSolutionObject>("puzzles/PuzzleSolutions.asset.json");
    if (!asset) return 0;
    auto* copy = Engine::ScriptableObject::CreateInstance<PuzzleSolutionObject>();
    for (const auto& solution : asset->puzzleSolutionSaves) {
        (void)asset->ListContains(solution);
        (void)asset->GetCurrentSolution(solution);
        copy->AddPuzzleSolution(solution);
        if (!solution) continue;
        const std::string first = Engine::RecordJson::ToJson(*solution);
        Zephyn::PathRecords::PuzzleSolutionSave again;
        try {
            Engine::RecordJson::FromJsonOverwrite(first, again);
        } catch (const std::exception& e) {
            Fuzz::Broken(std::string("a written solution does not read back: ") + e.what() + "\n" + first);
        }
        if (Engine::RecordJson::ToJson(again) != first) Fuzz::Broken("a solution changed on its way through its text:\n" + first);
    }
    return 0;
}
