#include "ui/UIVolumeSlider.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "foundation/settings/GameSettingsHandler.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIVolumeSlider)

namespace {

// Game time is a float sum of frame times: a step due exactly one delay after the last may read a
// hair short of it, and would slip a whole frame.
constexpr float kTimeSlackSeconds = 1e-4f;

}  // namespace

void UIVolumeSlider::Start() {
    UISettingsSelectorBase::UpdateText();
    FindSection();
    _value = GameSettingsHandler::Instance()->GameSettings().audioVolume;
    if (Engine::Slider* s = slider.get()) {
        s->SetValueWithoutNotify(_value);
        s->onValueChanged.Add(this, &UIVolumeSlider::OnSliderChanged);
    }
}

void UIVolumeSlider::OnSliderChanged(float value) {
    GameSettingsHandler::Instance()->SetAudioVolume(value);
    _value = value;
    MarkDirty();
}

void UIVolumeSlider::ApplySetting() { GameSettingsHandler::Instance()->RegisterAudioVolume(_value); }

void UIVolumeSlider::ChangeValueHorizontal(int direction) {
    const float now = Engine::Time::time();
    if (now - _lastValueChange > SlowStepSeconds) _updateValueDelay = SlowStepSeconds;
    if (now - _lastValueChange + kTimeSlackSeconds < _updateValueDelay) return;
    _updateValueDelay = std::max(_updateValueDelay - FastStepSeconds, FastStepSeconds);
    if (Engine::Slider* s = slider.get()) s->SetValue(s->value() + static_cast<float>(direction) * Step);
    _lastValueChange = now;
}

void UIVolumeSlider::SetSelected(bool state) {
    const Engine::Color color = state ? Engine::Color::white : Engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    if (Engine::Image* image = fillImage.get()) image->color = color;
    if (Engine::Image* image = handleImage.get()) image->color = color;
}

}  // namespace Zephyn::UI
