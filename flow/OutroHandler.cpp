/*
 * Shows the outro's objects, ends the outro on a named signal and fades the picture to black.
 * There are two separate ways out: OnSignal leads to OutroDone and the member OnDone, while
 * TransitionToBlack runs the callback it was given.
 */
#include "flow/OutroHandler.h"

#include "engine/content/TypeRegistry.h"
#include "engine/input/Input.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {

namespace {

void SetAllActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool state) {
    for (const Engine::Ref<Engine::GameObject>& o : objects)
        if (Engine::GameObject* go = o.get()) go->SetActive(state);
}

}  // namespace

void OutroHandler::Awake() { SetAllActive(gameObjects, false); }

void OutroHandler::Play() {
    // TransitionToBlack leaves the panel opaque, so a replay has to clear it first.
    if (Engine::CanvasGroup* panel = blackPanel.get()) panel->alpha = 0.0f;
    SetAllActive(gameObjects, true);
}

void OutroHandler::Update() {
    if (debugPlay) {
        debugPlay = false;
        Play();
    }
    if (Engine::Input::GetKeyUp(Engine::KeyCode::E))
        if (Engine::PlayableDirector* director = timeline.get()) director->SetTime(DebugSkipTime);
}

// Matched by exact name; other signals are ignored.
void OutroHandler::OnSignal(const std::string& method) {
    if (method == "OutroDone") OutroDone();
}

void OutroHandler::OutroDone() {
    SetAllActive(gameObjects, false);
    if (OnDone) OnDone();
}

void OutroHandler::TransitionToBlack(std::function<void()> onDone) {
    // The tween can outlast this object, so both callbacks go through the Ref rather than this.
    Engine::Ref<OutroHandler> self(this);
    Heddlow::Utilities::Ticker::Tween(
        FadeSeconds,
        [self](float t) {
            if (OutroHandler* outro = self.get())
                if (Engine::CanvasGroup* panel = outro->blackPanel.get()) panel->alpha = t;
        },
        [self, onDone = std::move(onDone)] {
            if (OutroHandler* outro = self.get()) {
                SetAllActive(outro->gameObjects, false);
                if (Engine::PlayableDirector* director = outro->timeline.get()) director->Stop();
            }
            // Outside the test above, so the caller goes on even if the outro was destroyed during
            // the fade.
            if (onDone) onDone();
        });
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::OutroHandler)
