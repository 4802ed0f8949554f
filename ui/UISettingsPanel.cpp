/*
 * Runs the settings menu: it opens and closes the panel, slides its entries and routes each press
 * to a page, the credits, quitting or leaving the settings state. Touch and gamepad presses meet
 * in ShowSection. _currentSection decides who has control: while it is set, the stick and Primary
 * are left to the open page, and Back closes that page instead of the menu. _stateTime holds back
 * gamepad buttons just after the menu opens or a page closes. Init must have wired the pages and
 * entries before they can respond.
 */
#include "ui/UISettingsPanel.h"

#include <cmath>

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "ui/UIText.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/platform/Haptics.h"
#include "flow/GameHandler.h"
#include "flow/states/StateSettings.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/InputHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UISettingsPanel)

using Heddlow::InputHandler;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace {

const Engine::Vector2 kLeft{-1.0f, 0.0f};
constexpr float kHeightTweenSeconds = 0.25f;

// The panel's height from its current value to target over the height tween; at the end onDone.
void TweenHeight(Engine::RectTransform* rect, float target, std::function<void()> onDone = {}) {
    // Without a rectangle nothing is started, so onDone never runs either.
    if (!rect) return;
    Engine::Ref<Engine::RectTransform> ref(rect);
    // Width and starting height are read once, here. From 900 to 0, a t of 0.5 gives 900 + (0 -
    // 900) * 0.5 = 450.
    const Engine::Vector2 start = rect->sizeDelta();
    Ticker::Tween(
        kHeightTweenSeconds, &Easing::SineEaseInOut,
        [ref, start, target](float t) {
            if (Engine::RectTransform* r = ref.get())
                r->SetSizeDelta({start.x, start.y + (target - start.y) * Engine::Mathf::Clamp01(t)});
        },
        std::move(onDone));
}

}  // namespace

void UISettingsPanel::OnEnable() {
    if (!_isInit) Init();
}

void UISettingsPanel::Start() {
    if (!_isInit) Init();
}

// Reached from OnEnable or Start, whichever comes first; both test _isInit, so the wiring is done
// once. Pages are initialised before entries, and each page switches its own object off in the
// process.
void UISettingsPanel::Init() {
    if (Engine::GameObject* main = mainSection.get()) main->SetActive(true);
    _isInit = true;
    Engine::Ref<UISettingsPanel> self(this);
    if (ZephynUIButton* back = backButton.get()) back->onTapUp = [self] {
        if (UISettingsPanel* panel = self.get()) panel->OnTapBackButton();
    };
    for (const auto& ref : sections)
        if (UISettingsSection* section = ref.get()) section->Init(this);
    for (const auto& ref : sectionButtons) {
        UISettingSectionButton* entry = ref.get();
        if (!entry) continue;
        entry->Init(this);
        // Copied into the callback, so the entry's type is fixed at this point; changing
        // sectionType later does not redirect the press.
        const SectionType type = entry->sectionType;
        entry->OnPress = [self, type] {
            if (UISettingsPanel* panel = self.get()) panel->ShowSection(type);
        };
    }
    // Relies on the quit entry being last in the list. The entry stays in sectionButtons, which is
    // why NavigableEntries has to leave it out.
    if (!showQuitButton && !sectionButtons.empty())
        if (UISettingSectionButton* last = sectionButtons.back().get()) last->gameObject()->SetActive(false);
}

bool UISettingsPanel::CreditsShown() const {
    // With no current UI group the credits count as not shown, so the menu keeps working.
    const UIGroupBase* group = UIHandler::CurrentUI();
    return group && group->IsShowingCredits();
}

void UISettingsPanel::ExitSettingsState() const {
    GameHandler* root = GameHandler::Instance();
    if (!root) return;
    // Acts only if the current state really is the settings state; in any other state the request
    // is dropped.
    if (auto* settings = dynamic_cast<StateSettings*>(root->GetCurrentState())) settings->Exit();
}

// Refused while the credits are up. The object is switched on before texts and slides, since
// enabling it for the first time runs Init, which gives the entries their panel.
void UISettingsPanel::Show() {
    if (CreditsShown()) return;
    Engine::Haptics::SoftImpact();
    _isShown = true;
    // Starts the button gate, so the press that opened the menu is not also taken as a choice in
    // it.
    _stateTime = 0.0f;
    InputHandler::AttachControllerReceiver(this, 0);
    gameObject()->SetActive(true);
    UpdateTextFields();
    if (AudioSystem::AudioEventTrigger* sound = audioOnOpen.get()) sound->OnPlay(gameObject());
    for (const auto& ref : sections)
        if (UISettingsSection* section = ref.get()) section->Hide();
    _currentSection.Reset();
    // Each entry starts 0.05 s after the one above it: the third, at i = 2, waits 0.1 s.
    for (size_t i = 0; i < sectionButtons.size(); ++i)
        if (UISettingSectionButton* entry = sectionButtons[i].get())
            entry->SlideIn(kLeft, ElementSlideDelay * static_cast<float>(i));
    // Must come before SetPanelHeight: the tween takes its starting height from the rectangle as
    // it is at the call, and this makes the panel grow from zero.
    if (Engine::RectTransform* rect = Rectangle()) rect->SetSizeDelta({rect->sizeDelta().x, 0.0f});
    SetPanelHeight(GetPanelHeight());
    // Only a gamepad needs a highlighted entry; with touch no entry is marked here.
    if (GameManager::InControllerMode()) {
        _currentSelectionIndex = 0;
        SelectButton(0);
    }
}

void UISettingsPanel::Hide(bool instant) {
    _isShown = false;
    InputHandler::RemoveControllerReceiver(this);
    // An open page would otherwise stay open, and attached, under a closed menu.
    for (const auto& ref : sections)
        if (UISettingsSection* section = ref.get()) section->Hide();
    _currentSection.Reset();
    if (instant)
        gameObject()->SetActive(false);
    else
        Engine::Haptics::SoftImpact();
    // The tween can outlast this panel, so its end callback keeps a handle to the object and
    // checks it.
    Engine::Ref<Engine::GameObject> object(gameObject());
    TweenHeight(Rectangle(), 0.0f, [object] {
        if (Engine::GameObject* go = object.get()) go->SetActive(false);
    });
}

void UISettingsPanel::ShowSection(SectionType sectionType) {
    if (CreditsShown()) return;
    switch (sectionType) {
    case SectionType::Back:
        // Back has two meanings: with a page open it returns to the entries, otherwise it plays
        // the closing sound and leaves the settings state.
        if (_currentSection) {
            CloseSection();
        } else {
            if (AudioSystem::AudioEventTrigger* sound = audioOnClose.get()) sound->OnPlay(gameObject());
            ExitSettingsState();
        }
        return;
    case SectionType::Quit:
        Engine::Application::Quit();
        return;
    case SectionType::Credits:
        if (UIGroupBase* group = UIHandler::CurrentUI()) group->ShowCredits();
        Engine::Debug::Log("show credits");
        return;
    default:
        break;
    }
    // Page types end up here. Pages of another type are hidden in the same pass, and Hide returns
    // early for those not open, so they neither play a sound nor apply settings.
    for (const auto& ref : sections) {
        UISettingsSection* section = ref.get();
        if (!section) continue;
        if (section->sectionType == sectionType) {
            section->Show();
            _currentSection = ref;
        } else {
            section->Hide();
        }
    }
    // The entries make way for the page in the same staggered order in which they came in.
    for (size_t i = 0; i < sectionButtons.size(); ++i)
        if (UISettingSectionButton* entry = sectionButtons[i].get())
            entry->SlideOut(kLeft, ElementSlideDelay * static_cast<float>(i));
}

// Also called directly by a page's own Back entry. Each page's Hide asks for the menu's height
// again, so no height is set here.
void UISettingsPanel::CloseSection() {
    for (const auto& ref : sections)
        if (UISettingsSection* section = ref.get()) section->Hide();
    for (size_t i = 0; i < sectionButtons.size(); ++i)
        if (UISettingSectionButton* entry = sectionButtons[i].get())
            entry->SlideIn(kLeft, ElementSlideDelay * static_cast<float>(i));
    // Done after the loop, because the loop slides in the whole list, a hidden quit entry
    // included.
    if (!showQuitButton && !sectionButtons.empty())
        if (UISettingSectionButton* last = sectionButtons.back().get()) last->gameObject()->SetActive(false);
    _currentSection.Reset();
    // Restarts the gate. Page and menu are both attached to the gamepad, so the Primary press that
    // closed the page could otherwise also press the menu's selected entry.
    _stateTime = 0.0f;
}

float UISettingsPanel::GetPanelHeight() const {
    // Counts the list itself, so entries that are switched off still take a row. Six entries plus
    // the hint row give 7 * 120 + 60 = 900.
    const size_t rows = sectionButtons.size() + (isControllerMenu ? 1 : 0);
    return static_cast<float>(rows) * 120.0f + 60.0f;
}

void UISettingsPanel::SetPanelHeight(float height) { TweenHeight(Rectangle(), height); }

// Marks one entry and unmarks the rest; an index outside the list clears every mark. It does not
// change _currentSelectionIndex, so callers set that themselves.
void UISettingsPanel::SelectButton(int index) {
    for (size_t i = 0; i < sectionButtons.size(); ++i)
        if (UISettingSectionButton* entry = sectionButtons[i].get()) entry->SetIsSelected(static_cast<int>(i) == index);
}

// Called on each Show and again after a page's Apply, so the whole menu picks up changed texts,
// not just the page in use.
void UISettingsPanel::UpdateTextFields() {
    if (Engine::Text* header = headerText.get()) header->SetText(Localized(settingsHeaderText, this));
    for (const auto& ref : sections)
        if (UISettingsSection* section = ref.get()) section->UpdateTextFields();
    for (const auto& ref : sectionButtons)
        if (UISettingSectionButton* entry = ref.get()) entry->UpdateText();
}

void UISettingsPanel::OnTapBackButton() { ShowSection(SectionType::Back); }

int UISettingsPanel::NavigableEntries() const {
    const int count = static_cast<int>(sectionButtons.size());
    // With six entries and quit hidden this gives 5, so indices run from 0 to 4. An empty list
    // gives 0, not -1.
    return showQuitButton || count == 0 ? count : count - 1;
}

void UISettingsPanel::OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2) {
    if (button != XPlatButton::Pan || CreditsShown()) return;
    const float now = Engine::Time::time();
    // A held stick moves at most one entry per 0.2 s. An open page blocks the step, as it handles
    // the same stick itself.
    if (std::fabs(direction.y) <= 0.1f || now - _lastSelectionTime <= 0.2f || _currentSection) return;
    const int count = NavigableEntries();
    if (count <= 0) return;
    const int step = direction.y >= 0.0f ? 1 : -1;
    // Up lowers the index, as the list runs top to bottom. Adding count keeps the result from
    // going negative: at index 0 of 5, up gives -1 % 5 = -1, then (-1 + 5) % 5 = 4, the last
    // entry.
    _currentSelectionIndex = ((_currentSelectionIndex - step) % count + count) % count;
    _lastSelectionTime = now;
    SelectButton(_currentSelectionIndex);
}

void UISettingsPanel::OnControllerButton(XPlatButton button, bool state) {
    // Acts on presses only, not releases, and not within 0.5 s of opening the menu or closing a
    // page.
    if (CreditsShown() || _stateTime < ButtonGateSeconds || !state) return;
    switch (button) {
    case XPlatButton::Settings:
        // Closes the page first, so its Hide runs before the state is left. Unlike Back, this
        // button leaves the menu even from a page.
        if (_currentSection) ShowSection(SectionType::Back);
        ExitSettingsState();
        break;
    case XPlatButton::Primary:
        // The range check guards the lookup, as the index is kept between openings while the list
        // can be empty.
        if (!_currentSection && _currentSelectionIndex >= 0 &&
            _currentSelectionIndex < static_cast<int>(sectionButtons.size()))
            if (UISettingSectionButton* entry = sectionButtons[static_cast<size_t>(_currentSelectionIndex)].get())
                entry->DoTap();
        break;
    case XPlatButton::Back:
        ShowSection(SectionType::Back);
        break;
    default:
        break;
    }
}

void UISettingsPanel::Update() { _stateTime += Engine::Time::deltaTime(); }

// A menu switched off with its group must not keep steering from behind the new one.
void UISettingsPanel::OnDisable() { InputHandler::RemoveControllerReceiver(this); }

void UISettingsPanel::OnDestroy() { InputHandler::RemoveControllerReceiver(this); }

}  // namespace Zephyn::UI
