/*
 * Holds what the settings selectors share: the header text, the link to their page and the slide
 * animation. Init records the page and the resting position, and that position is one end of both
 * slides, so Init has to run before the first slide. The page serves two purposes afterwards:
 * MarkDirty reports changes to it, and its width sets how far a slide travels.
 */
#include "ui/UISettingsSelectorBase.h"

#include "engine/content/TypeRegistry.h"
#include "ui/UIText.h"
#include "engine/core/GameObject.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UISettingsPanel.h"
#include "ui/UISettingsSection.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UISettingsSelectorBase)

using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

void UISettingsSelectorBase::Init(UISettingsSection* settingsSection) {
    sectionPanel = Engine::Ref<UISettingsSection>(settingsSection);
    // The resting place is read only here, so calling Init during a slide would record a point
    // along the way.
    if (Engine::RectTransform* rect = Rectangle()) _initialPosition = rect->anchoredPosition();
}

void UISettingsSelectorBase::Start() { UpdateText(); }

void UISettingsSelectorBase::UpdateText() {
    if (Engine::Text* header = headerText.get()) header->SetText(Localized(headerString, this));
}

UISettingsSection* UISettingsSelectorBase::FindSection() {
    // A page found among the parents replaces the one given to Init; if none is found, the earlier
    // reference stays and is returned.
    if (UISettingsSection* section = GetComponentInParent<UISettingsSection>(true))
        sectionPanel = Engine::Ref<UISettingsSection>(section);
    return sectionPanel.get();
}

void UISettingsSelectorBase::MarkDirty() {
    if (UISettingsSection* section = sectionPanel.get()) section->SetDirty();
}

// Zero without a page or without its rectangle, so a slide then gets no sideways offset.
float UISettingsSelectorBase::PageWidth() const {
    const UISettingsSection* section = sectionPanel.get();
    const Engine::RectTransform* rect = section ? section->Rectangle() : nullptr;
    return rect ? rect->rect().width : 0.0f;
}

void UISettingsSelectorBase::SlideBetween(Engine::Vector2 start, Engine::Vector2 target, float delay) {
    Engine::RectTransform* rect = Rectangle();
    if (!rect) return;
    // Set before the delay, so the selector waits at the start point and does not jump when the
    // tween begins.
    rect->SetAnchoredPosition(start);
    // The callbacks look the rectangle up through this reference at each step, as it may be gone
    // before the delay or the tween ends.
    Engine::Ref<Engine::RectTransform> ref(rect);
    Ticker::DelayedAction(delay, [ref, start, target] {
        Ticker::Tween(UISettingsPanel::ElementSlideDuration, &Easing::SineEaseOut, [ref, start, target](float t) {
            if (Engine::RectTransform* r = ref.get()) r->SetAnchoredPosition(start + (target - start) * t);
        });
    });
}

// Both slides start from where the selector stands now, so a second slide-in after a slide-out
// starts two widths to the side.
void UISettingsSelectorBase::SlideIn(Engine::Vector2 direction, float delay) {
    const Engine::RectTransform* rect = Rectangle();
    if (!rect) return;
    // With a resting x of 100, a page 800 wide and direction (1, 0), a selector at rest jumps to
    // 900 and slides back to 100.
    SlideBetween(rect->anchoredPosition() + direction * PageWidth(), _initialPosition, delay);
}

void UISettingsSelectorBase::SlideOut(Engine::Vector2 direction, float delay) {
    const Engine::RectTransform* rect = Rectangle();
    if (!rect) return;
    SlideBetween(_initialPosition, rect->anchoredPosition() + direction * PageWidth(), delay);
}

}  // namespace Zephyn::UI
