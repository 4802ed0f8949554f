/*
 * Runs the sequence that follows a completed planet: zoom in, release the core, present the
 * unlocked instrument and go on to jam mode. ChangePlanetCompleteState does the one-time work of a
 * step and restarts _timer; LateUpdate animates the step and asks for the next one when its time
 * is up or the player responds. Sound runs alongside on the metronome's bars, from OnPlanetExplode
 * through OnPlayIntro and CountBar to OnPlayFullMix. Without a current planet the update methods
 * return at once.
 */
#include "flow/states/StatePlanetComplete.h"

#include <algorithm>

#include "audio/AudioEventTrigger.h"
#include "audio/AudioLoopObject.h"
#include "audio/AudioManager.h"
#include "audio/Metronome.h"
#include "audio/SamplePlayer.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "flow/GameHandler.h"
#include "foundation/input/InputHandler.h"
#include "foundation/input/XPlatInputManager.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/utilities/Ticker.h"
#include "jam/JamModeInstrumentFeedback.h"
#include "jam/JamModeObjectBase.h"
#include "jam/Recorder.h"
#include "jam/states/StateJamMode.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "world/CameraController.h"
#include "world/Planet.h"
#include "world/PlanetCore.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetHeaderLogo.h"
#include "world/PlanetStyleObject.h"
#include "world/SunSystem.h"
#include "world/TimelineRelinkAnimationClip.h"
#include "world/VisualsManager.h"

namespace Zephyn::GameStates {

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector3;
using AudioSystem::Metronome;
using Heddlow::InputHandler;

namespace {

void Play(const Engine::Ref<AudioSystem::AudioEventTrigger>& trigger, Engine::GameObject* on) {
    if (AudioSystem::AudioEventTrigger* t = trigger.get()) t->OnPlay(on);
}

PlanetDataObject* DataOf(const Planet* planet) { return planet ? planet->planetDataObject.get() : nullptr; }

Engine::Camera* GameCamera() {
    CameraController* controller = CameraController::Instance();
    return controller ? controller->Camera() : nullptr;
}

}  // namespace

// Stores the planet, core, sun and colours first, because the ZoomIn step started further down
// reads them to build its interpolations.
void StatePlanetComplete::OnEnterState() {
    // A count left from an earlier visit would end the intro beat too soon.
    _barsWaited = 0;
    GameHandler* root = GameHandler::Instance();
    Planet* planet = root->CurrentPlanet();
    _thisPlanet = planet;
    if (!planet) return;
    planet->SetCoreBeating(false);
    _planetCore = planet->planetCore;
    if (CameraController* camera = CameraController::Instance()) camera->ChangeCameraMode(CameraController::CameraMode::None);
    if (PlanetHeaderLogo* logo = planet->planetHeaderLogo.get()) logo->Hide();
    SunSystem* system = root->CurrentSunSystem();
    Engine::GameObject* sun = system ? system->sunObject.get() : nullptr;
    _sunTransform = sun ? sun->transform() : nullptr;
    _dimAmount = 1.0f;
    const PlanetStyleObject* style = planet->PlanetStyleObject();
    _backgroundColor = _currentDimColor = style ? style->backgroundColor.color1 : Color(0, 0, 0, 1);
    // The target is a quarter of the planet's background colour, so a channel of 0.8 goes to 0.2.
    // Without a style the colour starts out black.
    _dimColor = _backgroundColor * 0.25f;
    Play(sequenceStartMixTrigger, gameObject());
    _didTap = false;
    ProgressHandler* progress = ProgressHandler::Instance();
    if (progress) progress->RegisterPlanetCompleted(planet->PlanetID());
    PlanetDataObject* data = DataOf(planet);
    // Without planet data the reference is empty, and no instrument is registered as unlocked.
    _currentJamModeObject = data ? data->jamModeInstrument : Engine::Ref<JamMode::JamModeObjectBase>();
    if (JamMode::JamModeObjectBase* instrument = _currentJamModeObject.get(); instrument && progress)
        progress->RegisterInstrumentUnlocked(instrument);
    ChangePlanetCompleteState(PlanetCompleteStates::ZoomIn);
    if (PlanetCore* core = _planetCore.get()) core->SetUnlocked(true, true);
    if (Engine::PlayableDirector* timeline = planet->planetCompleteTimeline.get()) timeline->Play();
    if (AudioManager* audio = AudioManager::Instance()) audio->SetPlanetMixAllOn();
}

// Step durations count from the change, hence the timer reset. The new step is stored last, after
// its setup has run; a value without a case, such as GotoPlanetSelect, throws before it is stored.
void StatePlanetComplete::ChangePlanetCompleteState(PlanetCompleteStates newState) {
    _timer = 0.0f;
    Planet* planet = _thisPlanet.get();
    PlanetCore* core = _planetCore.get();
    PlanetDataObject* data = DataOf(planet);
    UI::UIGroupBase* layout = UI::UIHandler::CurrentUI();
    switch (newState) {
        case PlanetCompleteStates::ZoomIn: {
            if (core) {
                _spawnedInstrument = core->SpawnJamModeInstrument(data ? data->jamModeInstrument.get() : nullptr);
                // The instrument is spawned now but stays hidden until the InstrumentInfo step
                // shows it.
                if (JamMode::JamModeInstrumentFeedback* model = _spawnedInstrument.get()) model->SetHidden(true);
                core->SetSpinning(true);
                core->SetModelCoreOffset(0.0f);
                core->SetCoreBlobActive(true);
            }
            if (planet)
                if (TimelineRelinkAnimationClip* relink = planet->timelineRelinkAnimationClip.get()) relink->Relink();
            VisualsManager::Instance()->DisableFog();
            Engine::Camera* cam = GameCamera();
            _orthoStart = cam ? cam->orthographicSize : 0.0f;
            CameraController* controller = CameraController::Instance();
            // Without a controller the target equals the start, which means no zoom.
            _orthoTarget = controller ? controller->jamModeJamming.orthographicSize : _orthoStart;
            // These interpolations serve ZoomIn only; ReleaseInstrument replaces them with ones
            // built from its own compositions.
            if (planet) _planetLerp.emplace(planet->GetPlanetHolderTransform(), zoomInSettings.planetComposition);
            _sunLerp.emplace(_sunTransform.get(), zoomInSettings.sunComposition);
            if (core) _coreLerp.emplace(core->transform(), zoomInSettings.coreComposition);
            if (planet) _planetStartRotation = planet->transform()->localRotation();
            _planetTargetRotation = Quaternion::Euler(planetRotateTo);
            if (data) Play(data->planetCompletedSignatureTrigger, gameObject());
            break;
        }
        case PlanetCompleteStates::SpawnInstrument:
            if (layout) layout->HidePlanetUI();
            break;
        case PlanetCompleteStates::ReleaseInstrument: {
            OnPlanetExplode();
            if (planet) _planetLerp.emplace(planet->GetPlanetHolderTransform(), releaseInstrumentSettings.planetComposition);
            if (!UI::UIHandler::IsLandScape()) {
                // Portrait sizes the released core from the canvas; the authored record keeps it.
                Engine::Camera* cam = GameCamera();
                const float viewHeight = 2.0f * (cam ? cam->orthographicSize : 0.0f);
                // At least 1, so that a screen height of 0 cannot cause a division by zero.
                const float screenHeight = float(std::max(1, Engine::Screen::height()));
                const float viewWidth = viewHeight * float(Engine::Screen::width()) / screenHeight;
                const float canvasScale = layout ? layout->CanvasScale() : 0.0f;
                const float factor = layout ? std::clamp(layout->CanvasHeightWidthFactor(), 0.0f, 1.0f) : 0.0f;
                // Also false when there is no layout, and the size then stays as it was. Example:
                // an orthographic size of 200 on a 1000 by 2000 screen gives a view 400 high and
                // 200 wide; a factor of 0.5 blends these to 300, and a canvas scale of 1200 yields
                // 600 / 1200 * 300 * 0.5 = 75.
                if (canvasScale > 0.0f)
                    releaseInstrumentSettings.coreComposition.size =
                        600.0f / canvasScale * Engine::Mathf::Lerp(viewWidth, viewHeight, factor) * 0.5f;
            }
            if (core) _coreLerp.emplace(core->transform(), releaseInstrumentSettings.coreComposition);
            _sunLerp.emplace(_sunTransform.get(), releaseInstrumentSettings.sunComposition);
            if (core) {
                // With no parent, the core follows its own interpolation and is no longer moved or
                // scaled along with the planet.
                core->transform()->SetParent(nullptr, true);
                core->SetModelCoreOffset(5.0f);
            }
            break;
        }
        case PlanetCompleteStates::InstrumentHoverIdle:
            break;
        case PlanetCompleteStates::InstrumentInfo:
            if (core) core->ResetInstrumentRotation();
            if (JamMode::JamModeInstrumentFeedback* model = _spawnedInstrument.get()) model->SetHidden(false);
            if (core) core->Bump();
            if (data) Play(data->tapInstrumentAudio, gameObject());
            // Paired with the removal in OnExitState.
            InputHandler::AttachTapReceiver(this, 0);
            if (layout) layout->ShowJamObjectInfo();
            if (core) core->DoSplash();
            break;
        case PlanetCompleteStates::GotoJamMode:
            Play(audioGotoJamMode, gameObject());
            if (core) core->Bump();
            break;
        default:
            throw Engine::ArgumentOutOfRangeException("newState");
    }
    _currentCompleteState = newState;
}

// The beat is not started here but on the metronome's next bar, to keep it in time. The flag stops
// a second call from adding the handler twice.
void StatePlanetComplete::OnPlanetExplode() {
    if (PlanetDataObject* data = DataOf(_thisPlanet.get())) Play(data->planetExplode, gameObject());
    if (Metronome* clock = Metronome::Instance(); clock && !_onPlayIntroBound) {
        clock->OnNextBar.Add(this, &StatePlanetComplete::OnPlayIntro);
        _onPlayIntroBound = true;
    }
}

// Runs for one bar event: it removes itself, starts the intro beat and leaves the following bars
// to CountBar. The sampler handle is kept so that OnPlayFullMix can stop the beat.
void StatePlanetComplete::OnPlayIntro() {
    Metronome* clock = Metronome::Instance();
    if (!clock) return;
    clock->OnNextBar.Remove(this, &StatePlanetComplete::OnPlayIntro);
    _onPlayIntroBound = false;
    clock->OnNextBar.Add(this, &StatePlanetComplete::CountBar);
    _countBarBound = true;
    PlanetDataObject* data = DataOf(_thisPlanet.get());
    if (AudioSystem::AudioLoopObject* intro = data ? data->introBeat.get() : nullptr)
        if (AudioSystem::SamplePlayer* player = AudioSystem::SamplePlayer::Instance())
            _introBeatSampler = player->PlayLoop(intro, introBeatGroup.get());
}

// Lets the intro beat run for loopLength bars. With a length of 4, calls one to three return and
// the fourth moves on to the full mix. Without an intro beat the first call does so.
void StatePlanetComplete::CountBar() {
    PlanetDataObject* data = DataOf(_thisPlanet.get());
    if (AudioSystem::AudioLoopObject* intro = data ? data->introBeat.get() : nullptr) {
        _barsWaited += 1;
        if (_barsWaited < intro->loopLength) return;
    }
    OnPlayFullMix();
}

void StatePlanetComplete::OnPlayFullMix() {
    Metronome* clock = Metronome::Instance();
    // Detached first, so that later bars do not trigger the full mix again.
    if (clock && _countBarBound) clock->OnNextBar.Remove(this, &StatePlanetComplete::CountBar);
    _countBarBound = false;
    const double quarter = clock ? clock->GetLength(Metronome::TickRate::Sub4) : 0.0;
    const double half = clock ? clock->GetLength(Metronome::TickRate::Sub2) : 0.0;
    // The delayed action can run after this state has gone. The voice and the length are captured
    // by value, so the beat is stopped in either case, while the mix trigger needs the state and
    // is skipped without it.
    Engine::Ref<StatePlanetComplete> self(this);
    AudioSystem::Sampler::Handle voice = _introBeatSampler;
    Heddlow::Utilities::Ticker::DelayedAction(float(quarter), [self, voice, half] {
        // Four Sub2 lengths: with a length of 0.5 the voice gets Stop(2.0).
        voice.Stop(float(4.0 * half));
        if (StatePlanetComplete* state = self.get()) Play(state->sequenceMixUpTrigger, state->gameObject());
    });
}

void StatePlanetComplete::TurnPlanet(float dt) {
    if (Planet* planet = _thisPlanet.get()) planet->transform()->Rotate(Vector3(1.0f, 1.0f, 1.0f), dt * 4.0f, Engine::Space::Self);
}

// Zooms the camera during ZoomIn only. The eased value is clamped so the size stays between start
// and target: from 300 to 100, a value of 0.25 gives 250. _timer advances in LateUpdate, so this
// reads the time reached in the previous frame.
void StatePlanetComplete::Update() {
    if (_currentCompleteState != PlanetCompleteStates::ZoomIn || !_thisPlanet) return;
    const float a = std::clamp(zoomInSettings.GetT(_timer / zoomInDuration), 0.0f, 1.0f);
    if (CameraController* camera = CameraController::Instance()) camera->SetOrthoSize(_orthoStart + a * (_orthoTarget - _orthoStart));
}

void StatePlanetComplete::LateUpdate() {
    Planet* planet = _thisPlanet.get();
    if (!planet) return;
    PlanetCore* core = _planetCore.get();
    // Set in world space on each frame, so that the turning of a parent does not show on the core.
    if (core) core->transform()->SetRotation(Quaternion::Euler(-50.0f, 45.0f, 0.0f));
    const float dt = Engine::Time::deltaTime();
    CameraController* camera = CameraController::Instance();
    const Vector3 corePosition = core ? core->transform()->position() : planet->transform()->position();
    XPlatInputManager* input = XPlatInputManager::Instance();
    const bool primaryUp = input && input->IsButtonUp(XPlatButton::Primary);
    const bool oneTouch = Engine::Input::touchCount() == 1;

    switch (_currentCompleteState) {
        case PlanetCompleteStates::ZoomIn: {
            // Not clamped, unlike in Update, so a curve that leaves the range 0 to 1 reaches the
            // interpolations as it is.
            const float a = zoomInSettings.GetT(_timer / zoomInDuration);
            if (_planetLerp) _planetLerp->LerpScaleAndPosition(a);
            if (_sunLerp) _sunLerp->LerpScaleAndPosition(a);
            if (_coreLerp) _coreLerp->LerpScaleAndPosition(a);
            // This sets the rotation outright, so the TurnPlanet call after it adds only one
            // frame's turn. In the next two steps nothing resets it and the turns add up.
            planet->transform()->SetLocalRotation(Quaternion::Lerp(_planetStartRotation, _planetTargetRotation, a));
            TurnPlanet(dt);
            // Falls from 1 to 0.5 over the step: 0.5 gives 0.75. Values below 0 hold it at 1, and
            // those above 1 at 0.5.
            _dimAmount = a < 0.0f ? 1.0f : 1.0f - 0.5f * std::min(a, 1.0f);
            if (camera) camera->SetBackgroundColor(_dimColor, _currentDimColor, planet->transform()->position(), _dimAmount);
            if (_timer > zoomInDuration) ChangePlanetCompleteState(PlanetCompleteStates::SpawnInstrument);
            break;
        }
        case PlanetCompleteStates::SpawnInstrument: {
            const float b = _timer / spawnInstrumentDuration;
            // Picks up at the 0.5 where ZoomIn ends and falls to 0.2; halfway through it is 0.35.
            _dimAmount = 0.5f - 0.3f * std::min(b, 1.0f);
            if (camera) camera->SetBackgroundColor(_dimColor, _currentDimColor, corePosition, _dimAmount);
            TurnPlanet(dt);
            if (_timer > spawnInstrumentDuration) ChangePlanetCompleteState(PlanetCompleteStates::ReleaseInstrument);
            break;
        }
        case PlanetCompleteStates::ReleaseInstrument: {
            const float c = releaseInstrumentSettings.GetT(_timer / releaseDuration);
            if (_planetLerp) _planetLerp->LerpScaleAndPosition(c);
            if (_coreLerp) _coreLerp->LerpScaleAndPosition(c);
            if (_sunLerp) _sunLerp->LerpScaleAndPosition(c);
            if (camera) camera->SetBackgroundColor(_dimColor, _currentDimColor, corePosition, _dimAmount);
            TurnPlanet(dt);
            if (_timer > releaseDuration) ChangePlanetCompleteState(PlanetCompleteStates::InstrumentHoverIdle);
            break;
        }
        case PlanetCompleteStates::InstrumentHoverIdle:
            // A touch counts while it is held, so the wait keeps a finger already on the screen
            // from skipping the step at once. The primary button counts on release and needs no
            // wait.
            if (primaryUp || (_timer > 0.25f && oneTouch)) ChangePlanetCompleteState(PlanetCompleteStates::InstrumentInfo);
            break;
        case PlanetCompleteStates::InstrumentInfo:
            // The finger that opened the info may still be down, hence another wait, here of half
            // a second.
            if (primaryUp || (_timer > 0.5f && oneTouch)) ChangePlanetCompleteState(PlanetCompleteStates::GotoJamMode);
            break;
        case PlanetCompleteStates::GotoJamMode:
            if (_timer > instrumentTapFeedbackDuration) {
                // Jam mode starts without the planet's earlier recording.
                if (Recorder* recorder = Recorder::Instance()) recorder->DeleteRecording(planet);
                if (camera) camera->FadeInSunSystemBackground();
                GameHandler::Instance()->ChangeState<StateJamMode>();
                if (UI::UIGroupBase* layout = UI::UIHandler::CurrentUI()) layout->HideUIElements();
                // The state has been changed, so the timer and colour work below is skipped.
                return;
            }
            break;
        case PlanetCompleteStates::GotoPlanetSelect:
            break;
    }
    // After a step change in this frame _timer is 0, so the new step begins with this frame's dt.
    _timer += dt;
    // The curve is read over 12 seconds of state time, across the steps: 6 seconds reads it at
    // 0.5.
    const float drift = std::clamp(colorCurve.Evaluate(StateTime() / 12.0f), 0.0f, 1.0f);
    // Blends from the colour reached so far and not from the original, so it closes in on
    // _dimColor frame by frame.
    _currentDimColor = Color::Lerp(_currentDimColor, _dimColor, drift);
    // Pulls the amount towards 0.2, with dt / 5 as the share of the remaining distance: a dt of
    // 0.05 takes 0.5 to 0.497. ZoomIn and SpawnInstrument overwrite the result on their next
    // frame, and SpawnInstrument itself ends at 0.2, so the later steps hold that value.
    _dimAmount += (0.2f - _dimAmount) * std::clamp(dt / 5.0f, 0.0f, 1.0f);
}

void StatePlanetComplete::TapStart(Engine::Vector2) {
    if (_currentCompleteState == PlanetCompleteStates::InstrumentHoverIdle)
        ChangePlanetCompleteState(PlanetCompleteStates::InstrumentInfo);
}

// The intro beat's bar handlers stay: the beat and its full mix run on into jam mode.
void StatePlanetComplete::OnExitState() { InputHandler::RemoveTapReceiver(this); }

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePlanetComplete)
