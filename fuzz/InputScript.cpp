// Input scripts for headless runs, played on simulated time for at most a few seconds' frames.
#include "FuzzSupport.h"

#include "engine/backend/headless/InputScript.h"
#include "engine/core/Runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FreshEngine();
    Engine::InputScript script(std::string(Fuzz::Text(data, size)), "fuzz.script");
    constexpr int kFrames = 90;
    for (int frame = 0; frame < kFrames && !script.finished() && !script.failed(); ++frame) {
        script.Update();
        Engine::Runtime::Step(1.0f / 30.0f);
    }
    script.EndOfRun();
    if (script.failed() && script.failure().rfind("fuzz.script:", 0) != 0)
        Fuzz::Broken("a failure that does not name the script's line: " + script.failure());
    return 0;
}
