#pragma once
// The settings menu: a panel that grows open over the screen and lists its entries (Graphics,
// Audio, Other, Back, Quit, Credits). Graphics, Audio and Other open a page of selectors; Back
// closes the page or leaves the menu. Touch taps the entries; the gamepad steps through them with
// the stick. Each UI group owns one menu.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/loc/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/input/RemoteReceivers.h"
#include "ui/UISettingSectionButton.h"
#include "ui/UISettingsSection.h"
#include "ui/UISettingsSectionType.h"
#include "ui/ZephynUIButton.h"

namespace Zephyn::AudioSystem {
class AudioEventTrigger;
}

namespace Zephyn::UI {

class UISettingsPanel : public Engine::Behaviour, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(UISettingsPanel, "Zephyn.UI.UISettingsPanel", Engine::Behaviour)

public:
    using SectionType = UI::SectionType;

    // Seconds between the slides of consecutive elements, and the length of one slide.
    static constexpr float ElementSlideDelay = 0.05f;
    static constexpr float ElementSlideDuration = 0.2f;
    // Seconds after opening the menu, or closing a page, in which the gamepad's buttons are ignored.
    static constexpr float ButtonGateSeconds = 0.5f;

    Engine::Ref<Engine::Text> headerText;
    Engine::LocalizedString settingsHeaderText;
    std::vector<Engine::Ref<UISettingsSection>> sections;
    // Top to bottom; the quit entry is the last.
    std::vector<Engine::Ref<UISettingSectionButton>> sectionButtons;
    Engine::Ref<Engine::GameObject> mainSection;
    // The menu's own back button for touch; can be null.
    Engine::Ref<ZephynUIButton> backButton;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioOnOpen;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioOnClose;
    bool showQuitButton = true;
    // Reserves one more row of height for the gamepad's button hints.
    bool isControllerMenu = true;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("headerText", headerText);
        v("settingsHeaderText", settingsHeaderText);
        v("sections", sections);
        v("sectionButtons", sectionButtons);
        v("mainSection", mainSection);
        v("backButton", backButton);
        v("audioOnOpen", audioOnOpen);
        v("audioOnClose", audioOnClose);
        v("showQuitButton", showQuitButton);
        v("isControllerMenu", isControllerMenu);
    }

    Engine::RectTransform* Rectangle() const { return GetComponent<Engine::RectTransform>(); }
    // Runs once, when the panel first starts or is first enabled.
    void Init();
    void Show();
    // instant: the object goes off at once; the height tweens to 0 either way. An open page closes.
    void Hide(bool instant);
    void ShowSection(SectionType sectionType);
    void CloseSection();
    // Canvas units.
    float GetPanelHeight() const;
    // Tweens to height over 0.25 s; untracked, so a new tween does not stop one still running.
    void SetPanelHeight(float height);
    void SelectButton(int index);
    void UpdateTextFields();
    void OnTapBackButton();

    // The open page; can be null.
    UISettingsSection* CurrentSection() const { return _currentSection.get(); }
    int CurrentSelectionIndex() const { return _currentSelectionIndex; }
    float StateTime() const { return _stateTime; }
    bool IsInit() const { return _isInit; }
    // Opened and not closed since; true from Show, false from Hide (the closing tween may still run).
    bool IsShown() const { return _isShown; }

    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    void OnControllerButton(XPlatButton button, bool state) override;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // How many entries the stick can reach: a hidden quit entry is left out.
    int NavigableEntries() const;
    bool CreditsShown() const;
    void ExitSettingsState() const;

    bool _isInit = false;
    bool _isShown = false;
    Engine::Ref<UISettingsSection> _currentSection;
    int _currentSelectionIndex = 0;
    float _stateTime = 0.0f;
    float _lastSelectionTime = 0.0f;
};

}  // namespace Zephyn::UI
