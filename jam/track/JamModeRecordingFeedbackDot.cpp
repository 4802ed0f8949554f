/*
 * Shows one loop step as a dot and animates it with ticker tweens. Init captures the authored size
 * and position that later tweens start from or return to, so it must run before Attach, which
 * sizes the dot from them. SetActiveState switches the dot between lit and dark, and on the
 * sixteenth tick OnTick16 compares the playing step with _index and calls Ping.
 */
#include "jam/track/JamModeRecordingFeedbackDot.h"

#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "foundation/utilities/Easing.h"
#include "jam/JamModeHandler.h"
#include "jam/Recorder.h"
#include "jam/RecorderRecording.h"

using namespace Engine;
using Heddlow::Utilities::Ticker;
using Zephyn::AudioSystem::Metronome;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeRecordingFeedbackDot)

Ticker::Tracker& JamModeRecordingFeedbackDot::Tick() {
    // Created on first use, so a dot that never animates holds no tracker.
    if (!_tick) _tick.emplace("JamModeRecordingFeedbackDot");
    return *_tick;
}

void JamModeRecordingFeedbackDot::Init(JamModeHandler* jamModeHandler, int index) {
    // A second pass would read the size already shrunk to a tenth and keep it as the full size.
    if (_isInit) return;
    _index = index;
    _jamModeHandler = jamModeHandler;
    RectTransform* rect = Rectangle();
    _initialSize = rect ? rect->sizeDelta() : Vector2::zero;
    // Set directly, because SetActiveState returns early while _state is already false.
    if (rect) rect->SetSizeDelta(_initialSize * _inactiveSize);
    SetActiveState(false);
    _isInit = true;
    _position = rect ? rect->anchoredPosition() : Vector2::zero;
}

void JamModeRecordingFeedbackDot::Attach() {
    if (RectTransform* rect = Rectangle()) rect->SetSizeDelta(_initialSize * _inactiveSize);
    SetActiveState(false);
    // A jam set up again without a Detach between would pop each lit dot twice a step.
    if (_subscribed) return;
    if (Metronome* clock = Metronome::Instance()) {
        clock->OnTick16.Add(this, &JamModeRecordingFeedbackDot::OnTick16);
        _subscribed = true;
    }
}

void JamModeRecordingFeedbackDot::Detach() {
    if (!_subscribed) return;
    if (Metronome* clock = Metronome::Instance()) clock->OnTick16.Remove(this, &JamModeRecordingFeedbackDot::OnTick16);
    _subscribed = false;
}

void JamModeRecordingFeedbackDot::OnDestroy() { Detach(); }

void JamModeRecordingFeedbackDot::SetActiveState(bool state) {
    if (state == _state) return;
    _state = state;
    // A resize or pop still running would write the same size as the new tween.
    if (Ticker::Instance()) Tick().Stop();
    if (Image* i = image.get()) i->color = state ? Color(1.0f, 1.0f, 1.0f, 1.0f) : Color(0.0f, 0.0f, 0.0f, 1.0f);
    RectTransform* rect = Rectangle();
    if (!rect) return;
    const Vector2 small = _initialSize * _inactiveSize;
    const Vector2 from = state ? small : _initialSize;
    const Vector2 to = state ? _initialSize : small;
    if (!Ticker::Instance()) {
        rect->SetSizeDelta(to);
        return;
    }
    // The tween runs on after this call, so it holds a Ref and checks it at each step in case the
    // rectangle is gone.
    Ref<RectTransform> dot(rect);
    auto resize = [dot, from, to](float t) {
        if (RectTransform* r = dot.get()) r->SetSizeDelta(Vector2::LerpUnclamped(from, to, t));
    };
    if (state)
        Tick().Tween(0.35f, &Heddlow::Utilities::Easing::QuadEaseOut, resize);
    else
        Tick().Tween(0.25f, &Heddlow::Utilities::Easing::SineEaseIn, resize);
}

void JamModeRecordingFeedbackDot::Ping() {
    if (!_state) return;
    RectTransform* rect = Rectangle();
    const Metronome* clock = Metronome::Instance();
    if (!rect || !clock || !Ticker::Instance()) return;
    const Vector2 rest = _position;
    const float length = rest.magnitude();
    // The outward direction is the resting position normalised: a dot at rest at (0, 200) pops to
    // (0, 240). A dot resting at the origin has no direction and only swells.
    const Vector2 out = length > 1e-5f ? rest / length : Vector2::zero;
    const Vector2 popped = rest + out * 40.0f;
    const Vector2 full = _initialSize;
    Ref<RectTransform> dot(rect);
    Tick().Tween(float(clock->GetLength(Metronome::TickRate::Sub16)), &Heddlow::Utilities::Easing::SineEaseOut,
                 [dot, popped, rest, full](float t) {
                     RectTransform* r = dot.get();
                     if (!r) return;
                     r->SetSizeDelta(Vector2::LerpUnclamped(full * 1.75f, full, t));
                     r->SetAnchoredPosition(Vector2::LerpUnclamped(popped, rest, t));
                 });
}

void JamModeRecordingFeedbackDot::OnTick16() {
    const Recorder* recorder = Recorder::Instance();
    const JamModeHandler* handler = _jamModeHandler.get();
    const Metronome* clock = Metronome::Instance();
    if (!recorder || recorder->IsStopped() || !handler || !clock) return;
    const auto& recording = handler->CurrentRecording();
    if (!recording) return;
    // The tick reaches every attached dot, and those of other steps leave here. With GetCurrentBar
    // 1 and Sub16 5 the step is 5 + 16 * 1 = 21.
    if (clock->Sub16 + 16 * recording->GetCurrentBar() != _index) return;
    if (!recording->GetEvents(_index).empty()) Ping();
}

}  // namespace Zephyn::JamMode
