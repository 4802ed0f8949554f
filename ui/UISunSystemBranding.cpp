/*
 * Fades a logo image by tweening its colour. Show takes the sprite and the tint from the current
 * system's data object, while Hide starts from whatever colour the image has at that moment. Both
 * ends of a fade share the same red, green and blue, so only the alpha moves.
 */
#include "ui/UISunSystemBranding.h"

#include "engine/content/TypeRegistry.h"
#include "flow/GameHandler.h"
#include "foundation/utilities/Ticker.h"
#include "world/SunSystem.h"

ZE_REGISTER(UISunSystemBranding)

using Heddlow::Utilities::Ticker;

void UISunSystemBranding::Show() {
    Zephyn::GameHandler* root = Zephyn::GameHandler::UnsafeInstance();
    Zephyn::SunSystem* system = root ? root->CurrentSunSystem() : nullptr;
    Engine::VectorImage* image = svgImage.get();
    if (!system || !image) return;
    const Zephyn::SunSystemDataObject* data = system->sunSystemData.get();
    // Without a data object the image keeps its earlier sprite and fades in to opaque white.
    const Engine::Color logoColor = data ? data->logoColor : Engine::Color(1, 1, 1, 1);
    // A finished Hide leaves the image disabled, so it has to be enabled again before the fade.
    image->SetEnabled(true);
    if (data) image->sprite = data->systemLogoCropped;
    image->color = GetTransparent(logoColor);
    Engine::Ref<Engine::VectorImage> target(image);
    Ticker::DelayedAction(2.0f, [target, logoColor] {
        Ticker::Tween(1.0f, [target, logoColor](float t) {
            if (Engine::VectorImage* img = target.get()) img->color = Engine::Color::Lerp(GetTransparent(logoColor), logoColor, t);
        });
    });
}

void UISunSystemBranding::Hide(bool instant) {
    Engine::VectorImage* image = svgImage.get();
    if (!image) return;
    // Taken from the image and not from the system's data, so hiding a half-faded logo continues
    // from its present alpha without a jump.
    const Engine::Color from = image->color;
    const Engine::Color to = GetTransparent(from);
    if (instant) {
        image->color = to;
        return;
    }
    Engine::Ref<Engine::VectorImage> target(image);
    Ticker::Tween(
        1.0f,
        [target, from, to](float t) {
            if (Engine::VectorImage* img = target.get()) img->color = Engine::Color::Lerp(from, to, t);
        },
        [target] {
            if (Engine::VectorImage* img = target.get()) img->SetEnabled(false);
        });
}
