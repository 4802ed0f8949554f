/*
 * Blends two mixer snapshots by the cursor's vertical position. Start pairs the snapshots with the
 * weights by index, and each Update recomputes the weights and starts a new transition.
 */
#include "audio/FilterControl.h"

#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "foundation/input/XPlatInputManager.h"

using namespace Engine;

ZE_REGISTER(FilterControl)

void FilterControl::Start() { _snapshots = {snap1, snap2}; }

void FilterControl::Update() {
    const float height = float(Screen::height());
    const float y = XPlatInputManager::Instance()->CursorPosition().y;
    // At y 270 of 1080 this is 0.25, giving weights 0.75 and 0.25; a zero height counts as 0.
    const float top = height > 0.0f ? y / height : 0.0f;
    _snapWeights = {1.0f - top, top};
    Debug::Log(Engine::ToString(_snapWeights[1]));
    AudioMixer* mixer = audioMixer.get();
    if (!mixer) return;
    std::vector<AudioMixerSnapshot*> snapshots;
    std::vector<float> weights;
    for (size_t i = 0; i < 2; ++i) {
        // A snapshot the tool was not given takes no part in the blend.
        if (AudioMixerSnapshot* s = _snapshots[i].get()) {
            snapshots.push_back(s);
            weights.push_back(_snapWeights[i]);
        }
    }
    // The blend lasts three times the current frame's duration.
    if (!snapshots.empty()) mixer->TransitionToSnapshots(snapshots, weights, Time::deltaTime() * 3.0f);
}
