#pragma once
// An effect control: the horizontal touch position, shaped by a curve, picks a value between a
// minimum and a maximum of a mixer parameter.
#include <string>

#include "audio/SettingsObjectBase.h"
#include "engine/anim/AnimationCurve.h"

namespace Zephyn::AudioSystem {

class SettingsObjectEffect : public SettingsObjectBase {
    ZE_OBJECT(SettingsObjectEffect, "Zephyn.AudioSystem.SettingsObjectEffect", SettingsObjectBase)

public:
    float effectOffValue = 0.0f;
    float effectMinValue = 0.0f;
    float effectMaxValue = 0.0f;
    Engine::AnimationCurve effectCurve;
    std::string effectParameterName;

    template <class V>
    void Reflect(V& v) {
        SettingsObjectBase::Reflect(v);
        v("effectOffValue", effectOffValue);
        v("effectMinValue", effectMinValue);
        v("effectMaxValue", effectMaxValue);
        v("effectCurve", effectCurve);
        v("effectParameterName", effectParameterName);
    }

    // (min + (max - min) × clamp(curve(x), 0, 1), 0).
    Engine::Vector2 GetScaledValue(Engine::Vector2 position) override;
    // (x, 0): the position is already a fraction here.
    Engine::Vector2 GetUnscaledValue(Engine::Vector2 position) override;
};

}  // namespace Zephyn::AudioSystem
