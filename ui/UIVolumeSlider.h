#pragma once
// The master volume. The mixer follows the slider at once; the value is stored only on Apply or
// when a page with a Back entry is left. A held stick steps slowly first, then faster.
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "ui/UISettingsSelectorBase.h"

namespace Zephyn::UI {

class UIVolumeSlider : public UISettingsSelectorBase {
    ZE_OBJECT(UIVolumeSlider, "Zephyn.UI.UIVolumeSlider", UISettingsSelectorBase)

public:
    // Seconds between the first two steps of a held stick, and at rest before a push starts slow.
    static constexpr float SlowStepSeconds = 0.25f;
    // The shortest step of a held stick, and how much each step shortens the next.
    static constexpr float FastStepSeconds = 0.05f;
    // Slider units per step.
    static constexpr float Step = 0.1f;

    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Image> fillImage;
    Engine::Ref<Engine::Image> handleImage;

    template <class V>
    void Reflect(V& v) {
        UISettingsSelectorBase::Reflect(v);
        v("slider", slider);
        v("fillImage", fillImage);
        v("handleImage", handleImage);
    }

    void Start() override;
    void ApplySetting() override;
    void SetSelected(bool state) override;
    void ChangeValueHorizontal(int direction) override;

    float Value() const { return _value; }

private:
    void OnSliderChanged(float value);

    float _value = 0.0f;
    // Game time of the last step; the first push is never held back.
    float _lastValueChange = -1.0f;
    float _updateValueDelay = SlowStepSeconds;
};

}  // namespace Zephyn::UI
