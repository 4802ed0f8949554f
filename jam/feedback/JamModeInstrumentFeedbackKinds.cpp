/*
 * Moves, turns or recolours parts of an instrument model in answer to notes and effect values.
 * Values pass through FeedbackRangePlace, which turns them into a 0..1 place before they become a
 * shader float or an angle. The jump and the turn each keep one tracker, so that a new call can
 * stop the motion an earlier one began.
 */
#include "jam/feedback/JamModeInstrumentFeedbackKinds.h"

#include <cmath>

#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Quaternion.h"
#include "foundation/utilities/Easing.h"

using namespace Engine;
using Heddlow::Utilities::Ticker;
using Zephyn::AudioSystem::Metronome;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeInstrumentFeedbackBase)
ZE_REGISTER(Zephyn::JamMode::JamModeInstrumentMaterialFeedback)
ZE_REGISTER(Zephyn::JamMode::JamModeInstrumentNoteFeedback)
ZE_REGISTER(Zephyn::JamMode::JamModeInstrumentRotationFeedback)
ZE_REGISTER(Zephyn::JamMode::JamModeInstrumentVfxFeedback)

float FeedbackRangePlace(float value, float min, float max) {
    // An authored range of one point shows its low end rather than dividing by zero.
    if (min == max) return 0.0f;
    // With a range of 10 to 20, 15 gives 0.5 and 25 gives 1. A reversed range works too: from 1
    // down to 0, 0.25 gives 0.75.
    return Mathf::Clamp01((value - min) / (max - min));
}

void JamModeInstrumentMaterialFeedback::Start() { _materialProperty = MaterialPropertyBlock(); }

void JamModeInstrumentMaterialFeedback::SetValue(float value) {
    Renderer* renderer = thisRenderer.get();
    if (!renderer) return;
    // The renderer's current block is read first and written back with one float changed, so that
    // properties set elsewhere are kept.
    renderer->GetPropertyBlock(_materialProperty);
    _materialProperty.SetFloat(propertyName, FeedbackRangePlace(value, valueMin, valueMax));
    renderer->SetPropertyBlock(_materialProperty);
}

void JamModeInstrumentNoteFeedback::Start() { _initialPosition = transform()->localPosition(); }

Ticker::Tracker& JamModeInstrumentNoteFeedback::CurrentTick() {
    if (!_currentTick) _currentTick.emplace("JamModeInstrumentNoteFeedback");
    return *_currentTick;
}

void JamModeInstrumentNoteFeedback::Ping() {
    if (!Ticker::Instance()) return;
    CurrentTick().Stop(true);
    Ref<Transform> part(transform());
    // Taken from Start, not from the current position, so a ping in mid-jump still lands on the
    // original place.
    const Vector3 rest = _initialPosition;
    const Vector3 top = rest + Vector3(0.0f, jumpHeight, 0.0f);
    // The tween runs from top to rest: the part is at full height when t is 0, and the bounces
    // come at the landing.
    CurrentTick().Tween(0.5f, &Heddlow::Utilities::Easing::BounceEaseOut, [part, top, rest](float t) {
        if (Transform* p = part.get()) p->SetLocalPosition(Vector3::LerpUnclamped(top, rest, t));
    });
}

Ticker::Tracker& JamModeInstrumentRotationFeedback::Tick() {
    if (!_tick) _tick.emplace("JamModeInstrumentRotationFeedback");
    return *_tick;
}

void JamModeInstrumentRotationFeedback::SetValue(float value) {
    // Read before the running turn is stopped below, so the new turn sets off from the angle the
    // part has when the value arrives.
    float from = transform()->localEulerAngles().y;
    if (from < 0.0f) from += 360.0f;
    const float to = rotationMin + FeedbackRangePlace(value, valueMin, valueMax) * (rotationMax - rotationMin);
    Ref<Transform> part(transform());
    auto turn = [part, from, to](float t) {
        if (Transform* p = part.get()) p->SetLocalEulerAngles(Vector3(0.0f, from + t * (to - from), 0.0f));
    };
    const Metronome* clock = Metronome::Instance();
    const float length = clock ? float(clock->GetLength(Metronome::TickRate::Sub32)) : 0.0f;
    // Without a clock the length is 0, and the part takes its final angle at once.
    if (!Ticker::Instance() || !(length > 0.0f)) {
        turn(1.0f);
        return;
    }
    Tick().Stop(true);
    Tick().Tween(length, turn);
}

void JamModeInstrumentVfxFeedback::Ping() {
    VisualEffect* effect = visualEffect.get();
    if (!effect) {
        Debug::Log("no visual effect set");
        return;
    }
    effect->SendEvent(eventName);
}

}  // namespace Zephyn::JamMode
