/*
 * Shows the current recording's steps as a ring of dots around the planet core and glides a play
 * head over them in time with the metronome. Init comes first: it stores the handler, subscribes
 * to the sixteenth tick and attaches the dots. Show only arms the ring; Update brings it in once
 * the recorder runs and the recording has reached bar 0. Each tick then relights the dots and
 * starts the next glide, while LateUpdate keeps the ring over the core. Separately, the start/stop
 * button plays a random note of the current jam object for as long as it is held.
 */
#include "jam/track/JamModePlaybackTrack.h"

#include <cmath>
#include <string>

#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "flow/GameHandler.h"
#include "foundation/utilities/Easing.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeObjectBase.h"
#include "jam/Recorder.h"
#include "jam/RecorderRecording.h"
#include "jam/track/JamModePlayHead.h"
#include "jam/track/JamModeRecordingFeedbackDot.h"
#include "ui/TutorialHandler.h"
#include "ui/ZephynUIButton.h"
#include "world/CameraController.h"
#include "world/Planet.h"
#include "world/PlanetCore.h"

using namespace Engine;
using Heddlow::Utilities::Ticker;
using Zephyn::AudioSystem::Metronome;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModePlaybackTrack)

namespace {
// Only the first event of a step decides; a step without events starts no note.
bool StartsNote(std::span<const Recorder::Event> events) {
    using EventTypes = Recorder::Event::EventTypes;
    return !events.empty() && (events[0].state == EventTypes::NoteOn || events[0].state == EventTypes::NoteDown);
}

// Brings a step into 0 to length - 1, negative ones too, where % would keep the sign: with length
// 32, -1 gives floor(-0.03) = -1 and so 31, and 32 gives 0. The length must not be 0.
int Wrap(int s, int length) { return s - int(std::floor(double(s) / double(length))) * length; }

// Starts from the holder's present scale, so a change of direction midway does not jump. Without a
// ticker the target is set at once.
void ScaleTo(Transform* holder, const Vector3& to) {
    if (!holder) return;
    const Vector3 from = holder->localScale();
    if (!Ticker::Instance()) {
        holder->SetLocalScale(to);
        return;
    }
    Ref<Transform> ring(holder);
    Ticker::Tween(0.5f, &Heddlow::Utilities::Easing::CircEaseIn, [ring, from, to](float t) {
        if (Transform* r = ring.get()) r->SetLocalScale(Vector3::LerpUnclamped(from, to, t));
    });
}
}  // namespace

// Null for an index off the ring as well as for an empty slot, so callers need a single check.
JamModeRecordingFeedbackDot* JamModePlaybackTrack::Dot(int i) const {
    if (i < 0 || i >= int(jamModeRecordingFeedbackDots.size())) return nullptr;
    return jamModeRecordingFeedbackDots[size_t(i)].get();
}

void JamModePlaybackTrack::FindCanvasRect() {
    Canvas* canvas = GetComponentInParent<Canvas>(true);
    _canvasRect = canvas ? RectTransform::Of(canvas->gameObject()) : nullptr;
}

void JamModePlaybackTrack::Init(JamModeHandler* jamModeHandler, JamModeObjectBase*) {
    if (JamModePlayHead* head = playHeadCursor.get()) head->Hide();
    _rectTransform = RectTransform::Of(gameObject());
    RectTransform* rect = _rectTransform.get();
    // Taken before the move below, and not again once it is non-zero; a repeated Init would
    // otherwise read the shifted place as the resting one.
    if (rect && _initialPosition == Vector2::zero) _initialPosition = rect->anchoredPosition();
    _jamModeHandler = jamModeHandler;
    // Subscribed before the dots: their states are read here before they decide to pop.
    if (!_subscribed) {
        if (Metronome* clock = Metronome::Instance()) {
            clock->OnTick16.Add(this, &JamModePlaybackTrack::OnTick16);
            // Set only when a metronome exists, so a later Init can still subscribe, and never
            // twice.
            _subscribed = true;
        }
    }
    for (size_t i = 0; i < jamModeRecordingFeedbackDots.size(); ++i) {
        if (JamModeRecordingFeedbackDot* dot = jamModeRecordingFeedbackDots[i].get()) {
            // The dot's index is also the sixteenth step it stands for.
            dot->Init(jamModeHandler, int(i));
            dot->Attach();
        }
    }
    // Parks the ring one screen height below its resting place, until LateUpdate has a core, a
    // camera and a canvas to place it by.
    if (rect) rect->SetAnchoredPosition(_initialPosition + Vector2(0.0f, -float(Screen::height())));
    if (UI::ZephynUIButton* button = startStopButton.get()) {
        Ref<JamModePlaybackTrack> self(this);
        button->onTapDown = [self] {
            if (JamModePlaybackTrack* t = self.get()) t->OnTapDown();
        };
        button->onTapUp = [self] {
            if (JamModePlaybackTrack* t = self.get()) t->OnTapUp();
        };
    }
    FindCanvasRect();
}

void JamModePlaybackTrack::Show() {
    // Tries again in case the track had no canvas above it when Init ran.
    if (!_canvasRect) FindCanvasRect();
    _hidden = false;
    if (JamModePlayHead* head = playHeadCursor.get()) head->Hide();
    // Nothing appears yet: Update shows head and dots when the recording's first bar starts.
    _isReadyToShow = true;
}

// The head vanishes at once while the dots shrink over half a second. _hidden also stops Update
// and the tick, so the ring stays away until the next Show.
void JamModePlaybackTrack::Hide() {
    if (JamModePlayHead* head = playHeadCursor.get()) head->Hide();
    _hidden = true;
    ScaleTo(dotsHolder.get(), Vector3::zero);
}

// Clearing _subscribed lets a later Init subscribe again. The dots are detached whether or not the
// track itself was subscribed.
void JamModePlaybackTrack::Disable() {
    if (_subscribed) {
        if (Metronome* clock = Metronome::Instance()) clock->OnTick16.Remove(this, &JamModePlaybackTrack::OnTick16);
        _subscribed = false;
    }
    for (const auto& ref : jamModeRecordingFeedbackDots)
        if (JamModeRecordingFeedbackDot* dot = ref.get()) dot->Detach();
}

// For a track destroyed without Disable: the metronome must not keep a callback into it.
void JamModePlaybackTrack::OnDestroy() {
    if (!_subscribed) return;
    if (Metronome* clock = Metronome::Instance()) clock->OnTick16.Remove(this, &JamModePlaybackTrack::OnTick16);
    _subscribed = false;
}

void JamModePlaybackTrack::SetIsRecording(bool state) {
    if (JamModePlayHead* head = playHeadCursor.get()) head->SetRecording(state);
}

// Does its work once per Show, as _isReadyToShow is dropped at the end; starting the scale tween
// on every update would keep restarting it.
void JamModePlaybackTrack::Update() {
    const Recorder* recorder = Recorder::Instance();
    if (_hidden || !_isReadyToShow || !recorder || recorder->IsStopped()) return;
    // A recorder left running by the last jam must not bring the ring in during the intro beat:
    // the ring waits for the recording's first bar.
    const JamModeHandler* handler = _jamModeHandler.get();
    const auto* recording = handler ? handler->CurrentRecording().get() : nullptr;
    if (!recording || recording->GetCurrentBar() < 0) return;
    if (JamModePlayHead* head = playHeadCursor.get()) head->Show();
    ScaleTo(dotsHolder.get(), Vector3::one);
    _isReadyToShow = false;
}

void JamModePlaybackTrack::LateUpdate() {
    RectTransform* rect = _rectTransform.get();
    RectTransform* canvasRect = _canvasRect.get();
    const GameHandler* root = GameHandler::UnsafeInstance();
    const Planet* planet = root ? root->CurrentPlanet() : nullptr;
    const PlanetCore* core = planet ? planet->planetCore.get() : nullptr;
    const CameraController* cameraController = CameraController::Instance();
    const Camera* camera = cameraController ? cameraController->Camera() : nullptr;
    if (!rect || !canvasRect || !core || !camera) return;
    // Viewport coordinates run from 0 to 1 from the lower left, so scaling by the canvas size
    // gives UI units: a core in the middle of a 1920 by 1080 canvas lands at (960, 540).
    const Vector3 v = camera->WorldToViewportPoint(core->transform()->position());
    const Vector2 size = canvasRect->sizeDelta();
    rect->SetAnchoredPosition(Vector2(v.x * size.x, v.y * size.y));
}

void JamModePlaybackTrack::UpdateRecordingDots() {
    const JamModeHandler* handler = _jamModeHandler.get();
    const auto* recording = handler ? handler->CurrentRecording().get() : nullptr;
    // Dot i shows step i; steps beyond the last dot are not shown.
    for (size_t i = 0; i < jamModeRecordingFeedbackDots.size(); ++i) {
        JamModeRecordingFeedbackDot* dot = jamModeRecordingFeedbackDots[i].get();
        if (!dot) continue;
        // A jam never set up has no recording: every step is empty.
        const bool lit = recording && StartsNote(handler->CurrentRecording()->GetEvents(int(i)));
        dot->SetActiveState(lit);
    }
}

void JamModePlaybackTrack::OnTick16() {
    const Recorder* recorder = Recorder::Instance();
    if (_hidden || !recorder || recorder->IsStopped()) return;
    // Done before the checks below, so the dots follow the recording even when there is no play
    // head.
    UpdateRecordingDots();
    const JamModeHandler* handler = _jamModeHandler.get();
    const auto& recording = handler ? handler->CurrentRecording() : nullptr;
    JamModePlayHead* head = playHeadCursor.get();
    const Metronome* clock = Metronome::Instance();
    if (!recording || !head || !clock) return;
    // Sixteen steps to each unit of length: a length of 2 gives 32. Zero or less returns before
    // Wrap would divide by it.
    const int length = 16 * recording->GetLength();
    if (length <= 0) return;
    const int s = recording->InternalStep();
    // The head glides from the current step to the next, across the loop's seam too: at step 31 of
    // 32, a is 31 and b is 0.
    const int a = Wrap(s, length);
    int b = Wrap(s + 1, length);
    const int dots = int(jamModeRecordingFeedbackDots.size());
    // The flag keeps this to one warning per track instead of one per tick.
    if (length > dots && !_reportedShortRing) {
        _reportedShortRing = true;
        Debug::LogWarning(name() + ": a loop of " + std::to_string(length) + " steps on a ring of " +
                          std::to_string(dots) + " dots; the play head skips the steps without one");
    }
    // Steps past the ring have no dot: the head waits at the top until the loop comes round.
    if (a >= dots) return;
    // With 32 steps on 16 dots, step 15 has b = 16 and so glides to dot 0; steps 16 to 31 returned
    // above.
    if (b >= dots) b = 0;
    const JamModeRecordingFeedbackDot* from = Dot(a);
    const JamModeRecordingFeedbackDot* to = Dot(b);
    if (!from || !to) return;
    const Vector2 start = from->RestPosition();
    const Vector2 end = to->RestPosition();
    // One sixteenth long, so the head reaches the next dot about when the next tick starts a new
    // glide.
    const float seconds = float(clock->GetLength(Metronome::TickRate::Sub16));
    Ref<JamModePlayHead> cursor(head);
    auto glide = [cursor, start, end](float t) {
        if (JamModePlayHead* h = cursor.get()) h->SetPosition(Vector2::LerpUnclamped(start, end, t));
    };
    // Written as a negation so that a NaN length also takes the direct way.
    if (!Ticker::Instance() || !(seconds > 0.0f)) {
        glide(1.0f);
        return;
    }
    Ticker::Tween(seconds, glide);
}

// Picks a note at random in the way the jam object's kind stores them, then plays it through the
// current input interface as if the player had touched it.
void JamModePlaybackTrack::OnTapDown() {
    if (TutorialHandler::IsDisplaying()) return;
    JamModeHandler* handler = _jamModeHandler.get();
    JamModeObjectBase* jam = handler ? handler->JamModeObject() : nullptr;
    if (!jam) return;
    int n = 0;
    // Content with no notes of its kind leaves nothing to draw: the button does nothing.
    if (const auto* keys = dynamic_cast<const JamModeObjectChromatic*>(jam)) {
        if (keys->notes.empty()) return;
        n = keys->notes[size_t(Random::Range(0, int(keys->notes.size())))];
    } else if (const auto* kit = dynamic_cast<const JamModeObjectPercussion*>(jam)) {
        if (kit->instrumentObjects.empty()) return;
        // Here the index itself is the note, whereas the chromatic and string kinds look theirs up
        // in a list.
        n = Random::Range(0, int(kit->instrumentObjects.size()));
    } else if (const auto* strings = dynamic_cast<const JamModeObjectString*>(jam)) {
        if (strings->stringIndexes.empty()) return;
        n = strings->stringIndexes[size_t(Random::Range(0, int(strings->stringIndexes.size())))];
    } else if (dynamic_cast<const JamModeObjectEffect*>(jam)) {
        // Effects have no list to pick from. The upper bound is left out, as in the index picks
        // above, so n is 0 to 3.
        n = Random::Range(0, 4);
    } else {
        return;
    }
    // Kept so that OnTapUp releases the very note pressed here, as a new random pick would not
    // match.
    _currentNoteIndex = n;
    if (JamModeInputInterfaceBase* input = handler->CurrentInterface()) {
        input->OnTapDown(n);
        input->PingNote(n);
    }
    _nodeDown = true;
}

void JamModePlaybackTrack::OnTapUp() {
    // A release whose press was turned away, such as during a tutorial, must not end a note that
    // never started.
    if (_nodeDown) {
        JamModeHandler* handler = _jamModeHandler.get();
        if (JamModeInputInterfaceBase* input = handler ? handler->CurrentInterface() : nullptr) input->OnTapUp(_currentNoteIndex);
    }
    _nodeDown = false;
}

// Spreads the dots evenly, clockwise from the top, since x takes the sine and y the cosine: with
// 16 dots, dot 0 sits at (0, r) and dot 4, at 90 degrees, at (r, 0).
void JamModePlaybackTrack::EditorPositionDots() {
    const RectTransform* holder = RectTransform::Of(dotsHolder.get() ? dotsHolder->gameObject() : nullptr);
    if (!holder || jamModeRecordingFeedbackDots.empty()) return;
    // The circle runs 40 units inside the holder's edge: a width of 880 gives a radius of 400.
    const float r = holder->sizeDelta().x * 0.5f - 40.0f;
    const float n = float(jamModeRecordingFeedbackDots.size());
    for (size_t i = 0; i < jamModeRecordingFeedbackDots.size(); ++i) {
        JamModeRecordingFeedbackDot* dot = jamModeRecordingFeedbackDots[i].get();
        RectTransform* rect = dot ? dot->Rectangle() : nullptr;
        // An empty slot still takes up its angle, so the other dots stay at their own steps.
        if (!rect) continue;
        const float a = float(i) * 360.0f / n * Mathf::Deg2Rad;
        rect->SetAnchoredPosition(Vector2(r * std::sin(a), r * std::cos(a)));
    }
}

}  // namespace Zephyn::JamMode
