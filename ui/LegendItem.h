#pragma once
// One line of a controller legend: a button icon and a localised action name. It is made parked
// to the left of its place and slides in after AnimIn's delay.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/LegendData.h"

namespace Zephyn::UI::Switch {

class LegendItem : public Engine::Behaviour {
    ZE_OBJECT(LegendItem, "Zephyn.UI.Switch.LegendItem", Engine::Behaviour)

public:
    Engine::Ref<Engine::Text> textField;
    // Its resting anchored position.
    Engine::Vector2 idlePosition;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("textField", textField);
        v("idlePosition", idlePosition);
    }

    // The record the line shows (the same record its owner handed in).
    const LegendData& GetLegendData() const { return _currentData; }
    Engine::RectTransform* Rectangle() const { return GetComponent<Engine::RectTransform>(); }

    // Parks the line 360 units left of position and writes its text; the text follows later
    // changes of the selected locale until the line is removed.
    void Init(const LegendData& legendData, Engine::Vector2 position);
    // Slides in from where it stands after delay seconds of scaled time.
    void AnimIn(float delay);
    // The text's colour.
    void SetColor(const Engine::Color& color);
    // Stops following locale changes and destroys the line's object.
    void RemoveItem();
    bool IsAnimating() const { return _delayCounter >= 0.0f; }

    void Update() override;
    void OnDestroy() override;

private:
    void RefreshText();
    void StopListening();

    LegendData _currentData;
    float _delayCounter = -1.0f;
    float _delayDuration = 0.0f;
    Engine::Vector2 _startPosition;
    float _animCounter = 0.0f;
    int _localeToken = 0;
};

}  // namespace Zephyn::UI::Switch
