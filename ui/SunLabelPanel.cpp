/*
 * Animates a logo by changing the size of its mask and the scale of the whole panel. Show and Hide
 * tween the mask between zero and the stored idle size, while Zoom shifts the mask, enlarges the
 * panel and then switches it off; the next Show undoes both changes. The tweens hold Refs and
 * check them on every step.
 */
#include "ui/SunLabelPanel.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UIHandler.h"
#include "world/GalaxyManager.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::SunLabelPanel)

using Heddlow::Utilities::Ticker;

namespace {
// Null when the galaxy, its current sun or the sun's data is missing. HasCurrentSun is looser: a
// sun without data still opens the mask, with the image left as it was.
const SunSystemDataObject* CurrentSunData() {
    GalaxyManager* galaxy = GalaxyManager::UnsafeInstance();
    SunObject* sun = galaxy ? galaxy->CurrentSun() : nullptr;
    return sun ? sun->sunSystemData.get() : nullptr;
}

bool HasCurrentSun() {
    GalaxyManager* galaxy = GalaxyManager::UnsafeInstance();
    return galaxy && galaxy->CurrentSun();
}
}  // namespace

void SunLabelPanel::Show() {
    if (!HasCurrentSun()) return;
    _maskIdleSize = UIHandler::IsLandScape() ? Engine::Vector2(800.0f, 800.0f) : Engine::Vector2(700.0f, 700.0f);
    gameObject()->SetActive(true);
    // Scale and mask position go back to their defaults because Zoom leaves them at 100 times and
    // at the logo's offset.
    transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    Engine::RectTransform* rect = mask.get();
    if (rect) rect->SetAnchoredPosition({0.0f, 0.0f});
    if (Engine::VectorImage* image = labelImage.get())
        if (const SunSystemDataObject* data = CurrentSunData()) {
            image->sprite = data->systemLogo;
            image->color = data->logoColor;
        }
    if (!rect) return;
    Engine::Ref<Engine::RectTransform> target(rect);
    const Engine::Vector2 size = _maskIdleSize;
    Ticker::Tween(0.75f, [target, size](float t) {
        if (Engine::RectTransform* r = target.get()) r->SetSizeDelta(Engine::Vector2::Lerp({0.0f, 0.0f}, size, t));
    });
}

void SunLabelPanel::Hide() {
    if (!HasCurrentSun()) return;
    Engine::RectTransform* rect = mask.get();
    if (!rect) return;
    Engine::Ref<Engine::RectTransform> target(rect);
    // Closing starts from the size the last Show chose, not from the mask's present size.
    const Engine::Vector2 size = _maskIdleSize;
    Ticker::Tween(0.5f, [target, size](float t) {
        if (Engine::RectTransform* r = target.get()) r->SetSizeDelta(Engine::Vector2::Lerp(size, {0.0f, 0.0f}, t));
    });
}

void SunLabelPanel::Zoom() {
    const SunSystemDataObject* data = CurrentSunData();
    const Engine::Vector2 offset = data ? data->logoZoomOffset : Engine::Vector2();
    Engine::RectTransform* rect = mask.get();
    const Engine::Vector2 from = rect ? rect->anchoredPosition() : Engine::Vector2();
    Engine::Ref<Engine::RectTransform> maskRef(rect);
    Engine::Ref<SunLabelPanel> self(this);
    Ticker::Tween(
        1.0f, &Heddlow::Utilities::Easing::ExpoEaseIn,
        [self, maskRef, from, offset](float t) {
            if (Engine::RectTransform* r = maskRef.get()) r->SetAnchoredPosition(Engine::Vector2::LerpUnclamped(from, offset, t));
            if (SunLabelPanel* panel = self.get()) {
                // Runs from 1 to 100: t = 0.5 gives 50.5.
                const float s = 1.0f + 99.0f * t;
                panel->transform()->SetLocalScale({s, s, s});
            }
        },
        [self] {
            if (SunLabelPanel* panel = self.get()) panel->gameObject()->SetActive(false);
        });
}

}  // namespace Zephyn::UI
