#pragma once
// The kinds of instrument-model parts: a shader value, a jump, a turn and a visual-effect event.
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisualEffect.h"
#include "foundation/utilities/Ticker.h"
#include "jam/feedback/JamModeInstrumentFeedbackBase.h"

namespace Zephyn::JamMode {

// Where value lies between min and max, clamped to 0..1; 0 when the range is empty.
float FeedbackRangePlace(float value, float min, float max);

// Writes an effect value into a float of the part's renderer.
class JamModeInstrumentMaterialFeedback : public JamModeInstrumentFeedbackBase {
    ZE_OBJECT(JamModeInstrumentMaterialFeedback, "Zephyn.JamMode.JamModeInstrumentMaterialFeedback", JamModeInstrumentFeedbackBase)

public:
    // Authored; the renderer may be null.
    Engine::Ref<Engine::Renderer> thisRenderer;
    std::string propertyName;
    float valueMin = 0.0f;
    float valueMax = 1.0f;

    template <class V>
    void Reflect(V& v) {
        JamModeInstrumentFeedbackBase::Reflect(v);
        v("thisRenderer", thisRenderer);
        v("propertyName", propertyName);
        v("valueMin", valueMin);
        v("valueMax", valueMax);
    }

    void Start() override;
    // propertyName = the value's place (0..1) between valueMin and valueMax.
    void SetValue(float value) override;

private:
    Engine::MaterialPropertyBlock _materialProperty;
};

// Leaps up by jumpHeight and bounces back onto its place over 0.5 s per note.
class JamModeInstrumentNoteFeedback : public JamModeInstrumentFeedbackBase {
    ZE_OBJECT(JamModeInstrumentNoteFeedback, "Zephyn.JamMode.JamModeInstrumentNoteFeedback", JamModeInstrumentFeedbackBase)

public:
    // Authored, in local units.
    float jumpHeight = 1.0f;

    template <class V>
    void Reflect(V& v) {
        JamModeInstrumentFeedbackBase::Reflect(v);
        v("jumpHeight", jumpHeight);
    }

    void Start() override;
    // A running jump ends first, so the part never drifts off its place.
    void Ping() override;

private:
    Heddlow::Utilities::Ticker::Tracker& CurrentTick();

    Engine::Vector3 _initialPosition;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _currentTick;
};

// Turns about its vertical axis to the value's angle within one thirty-second.
class JamModeInstrumentRotationFeedback : public JamModeInstrumentFeedbackBase {
    ZE_OBJECT(JamModeInstrumentRotationFeedback, "Zephyn.JamMode.JamModeInstrumentRotationFeedback", JamModeInstrumentFeedbackBase)

public:
    // Authored; rotations in degrees.
    float valueMin = 0.0f;
    float valueMax = 1.0f;
    float rotationMin = 0.0f;
    float rotationMax = 0.0f;

    template <class V>
    void Reflect(V& v) {
        JamModeInstrumentFeedbackBase::Reflect(v);
        v("valueMin", valueMin);
        v("valueMax", valueMax);
        v("rotationMin", rotationMin);
        v("rotationMax", rotationMax);
    }

    // The part's x and z angles become 0.
    void SetValue(float value) override;

private:
    Heddlow::Utilities::Ticker::Tracker& Tick();

    std::optional<Heddlow::Utilities::Ticker::Tracker> _tick;
};

// Sends eventName to its visual effect per note.
class JamModeInstrumentVfxFeedback : public JamModeInstrumentFeedbackBase {
    ZE_OBJECT(JamModeInstrumentVfxFeedback, "Zephyn.JamMode.JamModeInstrumentVfxFeedback", JamModeInstrumentFeedbackBase)

public:
    // Authored; without the effect a ping is only logged.
    Engine::Ref<Engine::VisualEffect> visualEffect;
    std::string eventName = "OnPlay";

    template <class V>
    void Reflect(V& v) {
        JamModeInstrumentFeedbackBase::Reflect(v);
        v("visualEffect", visualEffect);
        v("eventName", eventName);
    }

    void Ping() override;
};

}  // namespace Zephyn::JamMode
