/*
 * Starts, slows and stops a whole list of stars as one, in step with the camera's zooms. Each zoom
 * goes through StartAll, which sets the direction and resets the speed, and timed follow-ups run
 * later through Ticker callbacks. Start draws the random values that StartAll's end points are
 * built from.
 */
#include "world/TransitionStars.h"

#include "engine/content/TypeRegistry.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::TransitionStars)

using Heddlow::Utilities::Ticker;

namespace {
Engine::Ref<TransitionStars> s_instance;
}  // namespace

TransitionStars* TransitionStars::Instance() { return s_instance.get(); }

void TransitionStars::Awake() { s_instance = this; }

void TransitionStars::OnDestroy() {
    // A newer star field may have registered since, and its entry must survive the end of this
    // one.
    if (s_instance.raw() == this) s_instance.Reset();
}

void TransitionStars::Start() {
    for (const auto& dot : transitionDots)
        if (TransitionDot* d = dot.get()) d->Init();
}

void TransitionStars::StartAll(int direction) {
    for (const auto& dot : transitionDots)
        if (TransitionDot* d = dot.get()) {
            d->SetStarted();
            d->SetDirection(direction);
            d->SetSpeed(1.0f);
        }
}

void TransitionStars::ZoomToSunInfo(float duration) {
    StartAll(1);
    Engine::Ref<TransitionStars> self(this);
    Ticker::Tween(duration, [self](float t) {
        // At t = 0.5 the speed is 0.625. The tween does not stop the stars, so they go on looping
        // at 0.25.
        if (TransitionStars* stars = self.get())
            for (const auto& dot : stars->transitionDots)
                if (TransitionDot* d = dot.get()) d->SetSpeed(1.0f - 0.75f * t);
    });
}

void TransitionStars::ZoomToPlanetSelect() { StartAll(1); }

void TransitionStars::ZoomToSunSelect(float duration) {
    StartAll(-1);
    Engine::Ref<TransitionStars> self(this);
    // Stopping only clears the mark, so a star with the slowest factor, 0.5, can run on for up to
    // 2 s at speed 1.
    Ticker::DelayedAction(duration, [self] {
        if (TransitionStars* stars = self.get()) stars->StopTransition();
    });
}

void TransitionStars::StopTransition() {
    for (const auto& dot : transitionDots)
        if (TransitionDot* d = dot.get()) d->SetStopped();
}

}  // namespace Zephyn
