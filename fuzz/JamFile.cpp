// A planet's jam file as the recorder finds it when jam mode opens: any bytes under the planet's
// file name, through every reader, the recorder's own checks (what cannot be played is dropped),
// a few loops of playback, the save, and the load of what was saved, which must keep every
// recording the first load kept.
#include "FuzzSupport.h"

#include "engine/core/GameObject.h"
#include "foundation/UniqueId.h"
#include "foundation/save/SaveGameHandler.h"
#include "jam/Recorder.h"
#include "jam/RecorderRecording.h"
#include "world/Planet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FreshEngine();
    Heddlow::SaveGameHandler::ClearCache();
    auto* recorder = Engine::GameObject::Create("Recorder")->AddComponent<Zephyn::Recorder>();
    Engine::GameObject* planetObject = Engine::GameObject::Create("Planet");
    auto* id = planetObject->AddComponent<UniqueId>();
    id->uniqueId = "fuzzplanet-0000";
    auto* planet = planetObject->AddComponent<Zephyn::Planet>();
    Fuzz::WriteScratch("data/" + Heddlow::SaveGameHandler::GetFileName(id->ShortId()), Fuzz::Text(data, size));

    recorder->Init(planet);
    recorder->LoadRecording();
    const size_t kept = recorder->recordings16.size();
    recorder->Reset();
    recorder->Play();
    // Four bars of a two-bar loop's sixteenths reach every step a stored recording can name.
    for (int tick = 0; tick < 64; ++tick) recorder->OnTick16();
    recorder->SaveRecording();
    Heddlow::SaveGameHandler::ClearCache();
    recorder->LoadRecording();
    if (recorder->recordings16.size() != kept)
        Fuzz::Broken("a saved jam file reads back with " + std::to_string(recorder->recordings16.size()) +
                     " recordings, not " + std::to_string(kept));
    recorder->SetActive(false);
    return 0;
}
