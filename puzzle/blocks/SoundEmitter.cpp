/*
 * Plays the puzzle's notes from a cell, together with an animation and a sound wave. Init
 * registers the emitter on its cell and sinks it, and AnimateIn raises it later. PathTouch,
 * CursorTouch and TapStart each find the audio through the stored controller, ask it for a note
 * and pass the player to DoPlayNoteEffect, which times the visuals to the musical clock. Taps
 * arrive only while SetInputActive has the emitter attached to the input handler.
 */
#include "puzzle/blocks/SoundEmitter.h"

#include <limits>

#include "audio/InstrumentObject.h"
#include "audio/Metronome.h"
#include "audio/PuzzleAudioController.h"
#include "audio/PuzzleAudioPlayerBase.h"
#include "engine/audio/AudioSettings.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "foundation/input/InputHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "world/CameraController.h"
#include "world/Planet.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::SoundEmitter)

const std::string SoundEmitter::_intensity = "Intensity";
const std::string SoundEmitter::_instrumentsoundtype = "InstrumentSoundType";

namespace {
const Engine::Vector3 kSunk{0.0f, -1.1f, 0.0f};
const Engine::Vector3 kRisen{0.0f, 0.5f, 0.0f};
constexpr float kTapReachPixels = 100.0f;

// The names double as animator states in DoPlayNoteEffect, so they have to match the states of the
// animator. A value outside the enum falls back to the short one-shot.
const char* StateName(AudioSystem::InstrumentObject::InstrumentType type) {
    switch (type) {
        case AudioSystem::InstrumentObject::InstrumentType::OneShotShort: return "OneShotShort";
        case AudioSystem::InstrumentObject::InstrumentType::OneShotLong: return "OneShotLong";
        case AudioSystem::InstrumentObject::InstrumentType::Sustained: return "Sustained";
    }
    return "OneShotShort";
}

bool IsNoteGrid(AudioSystem::Metronome::TickRate rate) {
    using Rate = AudioSystem::Metronome::TickRate;
    return rate == Rate::Sub2 || rate == Rate::Sub4 || rate == Rate::Sub8 || rate == Rate::Sub16 || rate == Rate::Sub32;
}
}  // namespace

void SoundEmitter::Init(PuzzleController* puzzleController) {
    _puzzleController = puzzleController;
    // Without a renderer the emitter stays off its cell and is not sunk; only the controller has
    // been stored.
    if (!emitterRenderer.get()) {
        Engine::Debug::LogError("emitter is null", this);
        return;
    }
    GridCube* cube = parentGridCube.get();
    if (!cube) {
        // The emitter sits two levels below its cell's object.
        const Engine::Transform* parent = transform()->parent();
        const Engine::Transform* grandparent = parent ? parent->parent() : nullptr;
        // Without a grandparent the zero vector stands in, so cell (0, 0) is looked up.
        const Engine::Vector3 local = grandparent ? grandparent->localPosition() : Engine::Vector3();
        // Rounded as the cells place themselves: a cell at 2.9999998 is cell 3.
        const Engine::Vector2Int position(Engine::Mathf::RoundToInt(local.x), Engine::Mathf::RoundToInt(local.z));
        PuzzleGrid* grid = puzzleController ? puzzleController->PuzzleGrid() : nullptr;
        cube = grid ? grid->GetGridBlock(position) : nullptr;
        if (!cube) Engine::Debug::LogWarning("sound emitter block is null at, " + position.ToString());
    }
    if (cube) cube->SetOccupiedBy(this);
    const Planet* planet = puzzleController ? puzzleController->Planet() : nullptr;
    if (const PlanetStyleObject* style = planet ? planet->PlanetStyleObject() : nullptr)
        emitterRenderer->SetSharedMaterial(style->pipeMaterial.get());
    transform()->SetLocalPosition(kSunk);
    SetInputActive(false);
}

void SoundEmitter::SetInputActive(bool state) {
    // Calls that change nothing stop here, so attaching and removing come in pairs and repeated
    // activation does not attach twice.
    if (state == _inputActive) return;
    _inputActive = state;
    if (state)
        Heddlow::InputHandler::AttachTapReceiver(this, 0);
    else
        Heddlow::InputHandler::RemoveTapReceiver(this);
}

void SoundEmitter::AnimateIn() {
    Engine::Ref<SoundEmitter> self(this);
    // The random delay spreads the emitters of a puzzle out, so they do not rise together. Both
    // callbacks hold a Ref and look the emitter up again, since it may be gone before the tween
    // ends. Halfway, at an eased t of 0.5, the height is -1.1 + 1.6 * 0.5 = -0.3.
    Heddlow::Utilities::Ticker::DelayedAction(Engine::Random::Range(0.0f, 0.3f), [self] {
        Heddlow::Utilities::Ticker::Tween(1.0f, Heddlow::Utilities::Easing::BounceEaseOut, [self](float t) {
            if (SoundEmitter* emitter = self.get())
                emitter->transform()->SetLocalPosition(Engine::Vector3::Lerp(kSunk, kRisen, t));
        });
    });
}

AudioSystem::PuzzleAudioPlayerBase* SoundEmitter::NotePlayer() const {
    const PuzzleController* puzzle = _puzzleController.get();
    const AudioSystem::PuzzleAudioController* audio = puzzle ? puzzle->PuzzleAudioController() : nullptr;
    return audio ? audio->audioPlayer.get() : nullptr;
}

void SoundEmitter::PathTouch(bool state) {
    PuzzleController* puzzle = _puzzleController.get();
    if (!state || !puzzle || !puzzle->IsActive()) return;
    AudioSystem::PuzzleAudioPlayerBase* player = NotePlayer();
    if (!player) {
        Engine::Debug::LogWarning(gameObject()->name() + ": Puzzle audioplayer is missing", this);
        return;
    }
    Engine::Haptics::LightImpact();
    DoPlayNoteEffect(player);
    // The audio controller needs no check of its own: NotePlayer reached the player through it.
    // The puzzle is known to be active here, so true is the value CursorTouch would pass as well.
    puzzle->PuzzleAudioController()->PlayNote(true);
}

void SoundEmitter::CursorTouch(Engine::Vector2) {
    if (debug) Engine::Debug::Log("cursor touch", this);
    PuzzleController* puzzle = _puzzleController.get();
    AudioSystem::PuzzleAudioController* audio = puzzle ? puzzle->PuzzleAudioController() : nullptr;
    if (!audio) return;
    // Unlike the path and the tap, the playhead also sounds on a puzzle that is not active, and
    // PlayNote is told which case it is. The note is requested even if there is no player; only
    // the effect needs one.
    audio->PlayNote(puzzle->IsActive());
    if (AudioSystem::PuzzleAudioPlayerBase* player = NotePlayer()) DoPlayNoteEffect(player);
}

void SoundEmitter::DoPlayNoteEffect(AudioSystem::PuzzleAudioPlayerBase* player) {
    if (!player) return;
    const AudioSystem::InstrumentObject* instrument = player->instrumentObject.get();
    // A player without an instrument is shown as a short one-shot.
    const auto type = instrument ? instrument->instrumentType : AudioSystem::InstrumentObject::InstrumentType::OneShotShort;
    const std::string state = StateName(type);
    // A grid the clock does not know has no scheduled time; the full effect then plays at once.
    const AudioSystem::Metronome* clock = AudioSystem::Metronome::Instance();
    const double playAt = clock && IsNoteGrid(player->playbackRate) ? clock->GetScheduledPlaytime(player->playbackRate)
                                                                    : Engine::AudioSettings::dspTime();
    if (Engine::Animator* a = animator.get()) {
        // Quarter speed fills the wait for the note: over a wait of 0.2 s the animation advances
        // by only 0.05 s.
        a->speed = 0.25f;
        a->Play(state);
    }
    if (!Heddlow::Utilities::Ticker::Instance()) return;
    Engine::Ref<SoundEmitter> self(this);
    // The type number and the state name are captured by value, so the delayed step shows the
    // instrument of this touch even if the player's instrument changes in the meantime.
    const int typeNumber = static_cast<int>(type);
    // A note scheduled at 12.5 s and requested at 12.3 s waits 0.2 s. Without a scheduled time the
    // difference is zero or just below, as the clock is read twice.
    Heddlow::Utilities::Ticker::DelayedAction(float(playAt - Engine::AudioSettings::dspTime()), [self, state, typeNumber] {
        SoundEmitter* emitter = self.get();
        if (!emitter) return;
        if (Engine::Animator* a = emitter->animator.get()) {
            // The speed has to be restored, or the full animation would run at the quarter speed
            // set above.
            a->speed = 1.0f;
            a->Play(state, -1, 0.0f);
        }
        if (Engine::VisualEffect* wave = emitter->soundWaveEfx.get()) {
            // Both properties are set before the event, so that the wave it starts already has
            // this note's values.
            wave->SetFloat(_intensity, 1.0f);
            wave->SetInt(_instrumentsoundtype, typeNumber);
            wave->SendEvent("Play");
        }
    });
}

float SoundEmitter::TapDistance(Engine::Vector2 point, const Engine::GameObject* target) {
    const CameraController* rig = CameraController::Instance();
    const Engine::Camera* camera = rig ? rig->Camera() : nullptr;
    // Infinity exceeds the tap reach, so TapStart turns the tap down without a case of its own.
    if (!camera || !target) return std::numeric_limits<float>::infinity();
    const Engine::Vector3 screen = camera->WorldToScreenPoint(target->transform()->position());
    return Engine::Vector2::Distance(point, Engine::Vector2(screen.x, screen.y));
}

void SoundEmitter::TapStart(Engine::Vector2 position) {
    PuzzleController* puzzle = _puzzleController.get();
    if (!puzzle || !puzzle->IsActive()) return;
    AudioSystem::PuzzleAudioPlayerBase* player = NotePlayer();
    if (!player) return;
    _tapStart = position;
    // The reach is inclusive. A tap at (500, 300) with the pipe at (560, 380) is exactly 100 px
    // away and still plays.
    if (TapDistance(position, gameObject()) > kTapReachPixels) return;
    DoPlayNoteEffect(player);
    puzzle->PuzzleAudioController()->PlayNote(true);
}

// The tap interface asks for both, but the note has already sounded at touch-down, so release and
// movement have nothing to do.
void SoundEmitter::TapEnd(Engine::Vector2) {}
void SoundEmitter::TapUpdate(Engine::Vector2) {}

// Runs whatever _inputActive says, so the input handler does not keep a receiver that no longer
// exists.
void SoundEmitter::OnDestroy() { Heddlow::InputHandler::RemoveTapReceiver(this); }

}  // namespace Zephyn::PuzzleBlocks
