/*
 * Runs one page of the settings menu: it gathers the selectors below it, slides them in and out,
 * passes gamepad input to the selected one and applies their values. The panel calls Init once,
 * then Show and Hide; both return early if the page is already in that state. Between them the
 * page is attached to the gamepad alongside the menu and sets the panel's height. A selector
 * reports a change through SetDirty, which enables Apply; OnTapApply then stores the values and
 * refreshes the menu's texts.
 */
#include "ui/UISettingsSection.h"

#include <cmath>

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "ui/UIText.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/input/InputHandler.h"
#include "ui/UISettingsPanel.h"
#include "ui/UISettingsSelectorBase.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UISettingsSection)

using Heddlow::InputHandler;

namespace {

const Engine::Vector2 kRight{1.0f, 0.0f};
// Extra height of an open page over its items: header, Apply and margins.
constexpr float kPageFrameHeight = 190.0f;

}  // namespace

void UISettingsSection::Init(UISettingsPanel* settingsPanel) {
    // Both lists are emptied first, so running Init again does not add the same items twice.
    _selectAbleMenuItems.clear();
    _settingsPanel = Engine::Ref<UISettingsPanel>(settingsPanel);
    _settingsSelectors.clear();
    for (UISettingsSelectorBase* selector : GetComponentsInChildren<UISettingsSelectorBase>())
        _settingsSelectors.emplace_back(selector);
    UISettingSectionButton* apply = applyButton.get();
    UISettingSectionButton* back = backButton.get();
    if (apply) apply->Init(settingsPanel);
    if (back) back->Init(settingsPanel);
    for (const auto& ref : _settingsSelectors) {
        ref->Init(this);
        // The order of insertion is the order in which the stick steps through the items.
        _selectAbleMenuItems.emplace_back(ref.get());
    }
    Engine::Ref<UISettingsSection> self(this);
    // Apply is hooked to the tap directly and never joins _selectAbleMenuItems, so the stick
    // cannot select it.
    if (apply)
        if (ZephynUIButton* button = apply->uiButton.get()) button->onTapUp = [self] {
            if (UISettingsSection* section = self.get()) section->OnTapApply();
        };
    // A page starts switched off; Show turns it on. The buttons' own flags, set next, decide
    // whether they appear once the page is active.
    gameObject()->SetActive(false);
    if (apply) apply->gameObject()->SetActive(showApplyButton);
    if (back) back->gameObject()->SetActive(showBackButton);
    if (showBackButton && back) {
        back->SetIsActive(true);
        back->SetIsSelected(false);
        Engine::Ref<UISettingsPanel> panel(settingsPanel);
        // Goes to CloseSection rather than hiding the page itself, because the panel must also
        // bring its entries back and forget the current page.
        back->OnPress = [panel] {
            if (UISettingsPanel* p = panel.get()) p->CloseSection();
        };
        _selectAbleMenuItems.emplace_back(back);
    }
    UpdateTextFields();
}

// The labels of Back and Apply come from the page's own strings, so the same kind of button can
// read differently on each page.
void UISettingsSection::UpdateTextFields() {
    for (const auto& ref : _settingsSelectors)
        if (UISettingsSelectorBase* selector = ref.get()) selector->UpdateText();
    if (UISettingSectionButton* back = backButton.get())
        if (Engine::Text* label = back->buttonText.get()) label->SetText(Localized(backString, this));
    if (UISettingSectionButton* apply = applyButton.get())
        if (Engine::Text* label = apply->buttonText.get()) label->SetText(Localized(applyString, this));
}

void UISettingsSection::Show() {
    // A second call while open would otherwise replay the sound and slides and reset the
    // selection.
    if (_isShown) return;
    _isShown = _inputEnabled = true;
    gameObject()->SetActive(true);
    // Null stands for both a missing button and one turned off by its flag, so the steps below
    // need a single test.
    UISettingSectionButton* apply = showApplyButton ? applyButton.get() : nullptr;
    UISettingSectionButton* back = showBackButton ? backButton.get() : nullptr;
    // Nothing has changed yet, so Apply stays inactive until a selector calls SetDirty.
    if (apply) apply->SetIsActive(false);
    if (back) back->SetIsActive(false);
    if (AudioSystem::AudioEventTrigger* sound = audioOnOpen.get()) sound->OnPlay(gameObject());
    _currentSelectionIndex = 0;
    SelectMenuItem(0);
    const float step = UISettingsPanel::ElementSlideDelay;
    for (size_t i = 0; i < _settingsSelectors.size(); ++i) {
        if (UISettingsSelectorBase* selector = _settingsSelectors[i].get()) {
            selector->SlideIn(kRight, step * static_cast<float>(i));
            selector->SetEnabled(true);
        }
    }
    // The buttons follow the last selector: with four selectors they start after 4 * 0.05 = 0.2 s.
    const float last = step * static_cast<float>(_settingsSelectors.size());
    if (apply) apply->SlideIn(kRight, last);
    if (back) back->SlideIn(kRight, last);
    // Must follow SetActive(true) above, as CalculateHeight skips children that are not active in
    // the hierarchy and would return 0 for a page still off.
    if (UISettingsPanel* panel = _settingsPanel.get()) panel->SetPanelHeight(CalculateHeight() + kPageFrameHeight);
    InputHandler::AttachControllerReceiver(this, 0);
}

void UISettingsSection::Hide() {
    // The panel hides its pages in bulk, so this test keeps closed ones from playing a sound,
    // applying values or changing the height.
    if (!_isShown) return;
    if (AudioSystem::AudioEventTrigger* sound = audioOnClose.get()) sound->OnPlay(gameObject());
    _isShown = false;
    const float step = UISettingsPanel::ElementSlideDelay;
    for (size_t i = 0; i < _settingsSelectors.size(); ++i) {
        UISettingsSelectorBase* selector = _settingsSelectors[i].get();
        if (!selector) continue;
        // A page with a Back entry stores its values on closing. On a page without one, values not
        // confirmed with Apply are not stored here.
        if (showBackButton) selector->ApplySetting();
        selector->SlideOut(kRight, step * static_cast<float>(i));
        selector->SetEnabled(false);
    }
    const float last = step * static_cast<float>(_settingsSelectors.size());
    if (showApplyButton)
        if (UISettingSectionButton* apply = applyButton.get()) apply->SlideOut(kRight, last);
    if (showBackButton)
        if (UISettingSectionButton* back = backButton.get()) back->SlideOut(kRight, last);
    // Gives the panel back the height of its list of entries in place of the page's height.
    if (UISettingsPanel* panel = _settingsPanel.get()) panel->SetPanelHeight(panel->GetPanelHeight());
    // Needed here because Hide does not switch the object off itself, so OnDisable cannot be
    // relied on to detach the page.
    InputHandler::RemoveControllerReceiver(this);
}

float UISettingsSection::CalculateHeight() const {
    float height = 0.0f;
    const Engine::Transform* own = transform();
    // Looks at direct children only; deeper rectangles count only through their parent's height.
    // Three active children of 80 give 3 * (80 + 30) = 330, to which Show adds the 190 of the
    // frame, making 520.
    for (int i = 0; i < own->childCount(); ++i) {
        const Engine::Transform* child = own->GetChild(i);
        if (!child->gameObject()->activeInHierarchy()) continue;
        if (const auto* rect = child->GetComponent<Engine::RectTransform>()) height += rect->rect().height + 30.0f;
    }
    Engine::Debug::Log(Engine::ToString(height));
    return height;
}

void UISettingsSection::OnTapApply() {
    // Ignored while a selector has suspended input; Update refreshes this flag.
    if (!_inputEnabled) return;
    for (const auto& ref : _settingsSelectors)
        if (UISettingsSelectorBase* selector = ref.get()) selector->ApplySetting();
    // The values are now stored, so Apply goes inactive until the next SetDirty.
    if (showApplyButton)
        if (UISettingSectionButton* apply = applyButton.get()) apply->SetIsActive(false);
    if (showBackButton)
        if (UISettingSectionButton* back = backButton.get()) back->SetIsActive(false);
    // Refreshes the whole menu through the panel, which calls back into this page's
    // UpdateTextFields too.
    if (UISettingsPanel* panel = _settingsPanel.get()) panel->UpdateTextFields();
}

void UISettingsSection::SetDirty() {
    Engine::Debug::Log("set dirty");
    if (UISettingSectionButton* apply = applyButton.get()) apply->SetIsActive(true);
}

ISelectAbleMenuItem* UISettingsSection::ItemAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_selectAbleMenuItems.size())) return nullptr;
    // The list holds Behaviour handles, while ISelectAbleMenuItem is a separate base of the same
    // object, so only a dynamic_cast can cross over. A handle whose item is gone gives null, which
    // the cast passes on.
    return dynamic_cast<ISelectAbleMenuItem*>(_selectAbleMenuItems[static_cast<size_t>(index)].get());
}

// Visits the whole list so that the previous item loses its mark. _currentSelectionIndex is left
// to the caller.
void UISettingsSection::SelectMenuItem(int index) {
    for (int i = 0; i < static_cast<int>(_selectAbleMenuItems.size()); ++i)
        if (ISelectAbleMenuItem* item = ItemAt(i)) item->SetSelected(i == index);
}

void UISettingsSection::OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2) {
    if (button != XPlatButton::Pan) return;
    const float now = Engine::Time::time();
    // Also delays sideways steps for 0.2 s after a change of item, so a slightly diagonal push
    // does not at once alter the newly selected item again and again.
    if (now - _lastSelection <= 0.2f) return;
    const int count = static_cast<int>(_selectAbleMenuItems.size());
    if (count == 0) return;
    if (std::fabs(direction.y) > 0.5f) {
        const int step = direction.y >= 0.0f ? 1 : -1;
        // Wraps at both ends: with four items, a step of -1 from index 0 gives (-1 + 4) % 4 = 3,
        // and +1 from index 3 gives 0.
        _currentSelectionIndex = ((_currentSelectionIndex + step) % count + count) % count;
        SelectMenuItem(_currentSelectionIndex);
        _lastSelection = now;
    }
    // Not paced here: each item paces its own sideways steps.
    if (std::fabs(direction.x) > 0.5f)
        if (ISelectAbleMenuItem* item = ItemAt(_currentSelectionIndex))
            item->ChangeValueHorizontal(direction.x >= 0.0f ? 1 : -1);
}

void UISettingsSection::OnControllerButton(XPlatButton button, bool state) {
    // Only the press counts; the release of the same button is ignored. An item that has gone
    // gives null and the press has no effect.
    if (button == XPlatButton::Primary && state)
        if (ISelectAbleMenuItem* item = ItemAt(_currentSelectionIndex)) item->DoTap();
}

// Recomputed every frame from the selectors: one suspended selector is enough to block Apply, and
// it works again in the first update after none is suspended.
void UISettingsSection::Update() {
    bool suspended = false;
    for (const auto& ref : _settingsSelectors)
        if (const UISettingsSelectorBase* selector = ref.get()) suspended = suspended || selector->InputSuspended();
    _inputEnabled = !suspended;
}

// Covers the page being switched off together with its menu without Hide having run, so it stops
// receiving the gamepad.
void UISettingsSection::OnDisable() { InputHandler::RemoveControllerReceiver(this); }

void UISettingsSection::OnDestroy() { InputHandler::RemoveControllerReceiver(this); }

}  // namespace Zephyn::UI
