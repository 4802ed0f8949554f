#pragma once
// Common base of the selectors on a settings page: each shows one setting of the player's
// settings record, changes it by touch or gamepad and writes it back through the settings store.
// It registers with its page, slides in and out with it and answers the gamepad's operations.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/loc/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ISelectAbleMenuItem.h"
#include "ui/UISettingsSection.h"

namespace Zephyn::UI {


class UISettingsSelectorBase : public Engine::Behaviour, public ISelectAbleMenuItem {
    ZE_OBJECT(UISettingsSelectorBase, "Zephyn.UI.UISettingsSelectorBase", Engine::Behaviour)

public:
    // The page; set by Init or found among the parents when the selector starts. Can be null.
    Engine::Ref<UISettingsSection> sectionPanel;
    // Can be null.
    Engine::Ref<Engine::Text> headerText;
    Engine::LocalizedString headerString;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("sectionPanel", sectionPanel);
        v("headerText", headerText);
        v("headerString", headerString);
    }

    virtual void Init(UISettingsSection* settingsSection);
    void Start() override;
    virtual void ApplySetting() {}
    virtual void UpdateText();
    virtual void SetEnabled(bool) {}
    void SetSelected(bool) override {}
    void DoTap() override {}
    void ChangeValueHorizontal(int) override {}

    Engine::RectTransform* Rectangle() const { return GetComponent<Engine::RectTransform>(); }
    // An open dropdown holds the page's input.
    bool InputSuspended() const { return _inputSuspended; }
    // direction is a unit vector; delay in seconds. The slide is the page's width long.
    void SlideIn(Engine::Vector2 direction, float delay);
    void SlideOut(Engine::Vector2 direction, float delay);

protected:
    // The page among the parents, kept in sectionPanel; can be null.
    UISettingsSection* FindSection();
    // Tells the page a value changed; nothing without a page.
    void MarkDirty();
    void SlideBetween(Engine::Vector2 start, Engine::Vector2 target, float delay);
    float PageWidth() const;

    Engine::Vector2 _initialPosition;
    bool _inputSuspended = false;
};

}  // namespace Zephyn::UI
