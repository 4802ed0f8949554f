/*
 * Tweens an image from its present colour to a given one, then runs the caller's callback.
 */
#include "ui/UITransition.h"

#include "engine/content/TypeRegistry.h"
#include "foundation/utilities/Ticker.h"

ZE_REGISTER(UITransition)

void UITransition::FadeTo(Engine::Color color, float duration, std::function<void()> onDone) {
    Engine::Image* target = image.get();
    // Without an image both ends are the same colour, but the tween still runs, so onDone is
    // called after the usual duration.
    const Engine::Color from = target ? target->color : color;
    Engine::Ref<Engine::Image> ref(target);
    Heddlow::Utilities::Ticker::Tween(
        duration,
        [ref, from, color](float t) {
            if (Engine::Image* img = ref.get()) img->color = Engine::Color::Lerp(from, color, t);
        },
        [onDone = std::move(onDone)] {
            if (onDone) onDone();
        });
}
