#pragma once
// Recolours the title letters and background from a shuffled list of colour pairs each time its
// animation event fires; the list is reshuffled once every pair was used.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/ui/Image.h"
#include "ui/AnimationEventTrigger.h"

class UITitleScreenColorRandomizer : public AnimationEventTrigger::AnimationTriggeredEvent {
    ZE_OBJECT(UITitleScreenColorRandomizer, "UITitleScreenColorRandomizer",
              AnimationEventTrigger::AnimationTriggeredEvent)

public:
    struct ColorPair {
        Engine::Color letterColor;
        Engine::Color backgroundColor;

        template <class V>
        void Reflect(V& v) {
            v("letterColor", letterColor);
            v("backgroundColor", backgroundColor);
        }
        bool operator==(const ColorPair&) const = default;
    };

    std::vector<ColorPair> colorPairs;
    std::vector<Engine::Ref<Engine::Image>> letterRenderers;
    Engine::Ref<Engine::Image> backgroundRenderer;

    template <class V>
    void Reflect(V& v) {
        AnimationTriggeredEvent::Reflect(v);
        v("colorPairs", colorPairs);
        v("letterRenderers", letterRenderers);
        v("backgroundRenderer", backgroundRenderer);
    }

    // The next pair of the working list; without any authored pair it logs and does nothing.
    void Randomize();
    void TriggerEvent() override { Randomize(); }
    int CurrentColorPairIndex() const { return _currentColorPairIndex; }

    void Start() override;

private:
    int _currentColorPairIndex = 0;
    std::vector<ColorPair> _colorPairList;
};
