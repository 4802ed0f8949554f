#pragma once
// One entry of the debug menu's instrument chooser: a label, a preview and a select button.
#include <optional>

#include "audio/AudioEventTrigger.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/utilities/Ticker.h"

class UIInstrumentSelect;

namespace Zephyn::AudioSystem {
class InstrumentObject;
}

namespace Zephyn::UI {

class UIInstrumentSelectButton : public Engine::Behaviour, public Engine::IUIEventTarget {
    ZE_OBJECT(UIInstrumentSelectButton, "Zephyn.UI.UIInstrumentSelectButton", Engine::Behaviour)

public:
    // Content binds PreviewSound to UI events.
    bool CallBoundMethod(const std::string& method) override {
        if (method == "PreviewSound") {
            PreviewSound();
            return true;
        }
        return false;
    }

    Engine::Ref<Engine::Text> labelText;
    Engine::Ref<Engine::Button> buttonSelect;
    Engine::Ref<Engine::Button> buttonPreview;
    Engine::Ref<Engine::Image> typeImage;
    Engine::Ref<Engine::RectTransform> buttonHolder;
    Engine::Ref<AudioSystem::AudioEventTrigger> selectInstrumentSoundTrigger;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("labelText", labelText);
        v("buttonSelect", buttonSelect);
        v("buttonPreview", buttonPreview);
        v("typeImage", typeImage);
        v("buttonHolder", buttonHolder);
        v("selectInstrumentSoundTrigger", selectInstrumentSoundTrigger);
    }

    void Init(UIInstrumentSelect* instrumentSelect, AudioSystem::InstrumentObject* instrumentObject, int index);
    // Plays no sound: it pops the entry and brings its select button up.
    void PreviewSound();
    // Slides the select button up (active) or away over 0.75 s, stopping a slide under way.
    void SetSelectButtonActive(bool state);

private:
    Engine::Ref<AudioSystem::InstrumentObject> _instrumentObject;
    int _instrumentIndex = 0;
    Engine::Ref<UIInstrumentSelect> _uiInstrumentSelect;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _selectButtonTick;
};

}  // namespace Zephyn::UI
