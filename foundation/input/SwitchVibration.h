#pragma once
// Authored controller rumble presets. Nothing plays them yet; a back end with rumble may pick one
// by its VibrationType.
#include <string>
#include <vector>

#include "engine/content/ScriptableObject.h"
#include "foundation/input/VibrationType.h"

struct SwitchVibration {
    VibrationType type = VibrationType::Selection;
    // Content path of the rumble pattern file; empty when none.
    std::string vibrationFile;
    float gainLow = 1.0f;
    float gainHigh = 1.0f;
    float pitchLow = 1.0f;
    float pitchHigh = 1.0f;
    float pan = 0.0f;
    float speed = 1.0f;

    template <class V>
    void Reflect(V& v) {
        v("type", type);
        v("vibrationFile", vibrationFile);
        v("gainLow", gainLow);
        v("gainHigh", gainHigh);
        v("pitchLow", pitchLow);
        v("pitchHigh", pitchHigh);
        v("pan", pan);
        v("speed", speed);
    }
};

struct SwitchVibrationList {
    std::vector<SwitchVibration> list;

    template <class V>
    void Reflect(V& v) {
        v("list", list);
    }
};

class SwitchVibrationConfig : public Engine::ScriptableObject {
    ZE_OBJECT(SwitchVibrationConfig, "SwitchVibrationConfig", Engine::ScriptableObject)

public:
    SwitchVibrationList vibrations;

    template <class V>
    void Reflect(V& v) {
        Engine::ScriptableObject::Reflect(v);
        v("vibrations", vibrations);
    }

    std::vector<SwitchVibration>& Vibrations() { return vibrations.list; }
};
