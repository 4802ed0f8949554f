// An input actions file of the content folder: any text loaded as the asset, then every map
// enabled and the actions evaluated for a frame.
#include "FuzzSupport.h"

#include "engine/content/Assets.h"
#include "engine/input/InputActions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FreshEngine();
    Fuzz::WriteScratch("content/input/F.inputactions.json", Fuzz::Text(data, size));
    std::unique_ptr<Engine::InputActionAsset> asset;
    try {
        asset = Engine::InputActionAsset::Load("input/F.inputactions.json");
    } catch (const std::exception&) {
        // A malformed file is refused with an exception by contract.
        return 0;
    }
    asset->Enable();
    // The input phase of a frame: every enabled action reads its bindings.
    Engine::detail::EvaluateInputActions();
    asset->Disable();
    return 0;
}
