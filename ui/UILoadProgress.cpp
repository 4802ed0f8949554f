/*
 * Fires the animator triggers of the load indicator and tints its dots from a progress fraction.
 * The two are independent, so progress can be set whether or not the indicator is showing.
 */
#include "ui/UILoadProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UILoadProgress)

void UILoadProgress::Start() {
    if (Engine::Animator* a = animator.get()) a->SetTrigger("Hide");
}

void UILoadProgress::Show() {
    Engine::Debug::Log("show load progress");
    if (Engine::Animator* a = animator.get()) {
        // Clears a Hide still waiting to be consumed, so that it cannot follow and undo this Show.
        a->ResetTrigger("Hide");
        a->SetTrigger("Show");
    }
}

void UILoadProgress::Hide() {
    if (Engine::Animator* a = animator.get()) {
        a->ResetTrigger("Show");
        a->SetTrigger("Hide");
    }
}

void UILoadProgress::SetProgress(float progress) {
    // Progress comes from the loaders; anything not finite lights only the first dot.
    const float scaled = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) * 3.0f : 0.0f;
    // Truncation gives the index of the last lit dot: 0.5 scales to 1.5 and gives 1, so dots 0 and
    // 1 turn white and dot 2 grey.
    const int lit = int(scaled);
    for (size_t i = 0; i < loadDots.size(); ++i)
        if (Engine::Image* dot = loadDots[i].get())
            dot->color = int(i) <= lit ? Engine::Color(1, 1, 1, 1) : Engine::Color(0.5f, 0.5f, 0.5f, 1);
}

}  // namespace Zephyn::UI
