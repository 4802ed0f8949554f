/*
 * Runs a jam from entry to the hand-over to StateJamModeComplete. OnEnterState takes one of two
 * paths: coming from planet-complete it keeps the running beat and waits for the next bar at once,
 * otherwise it places the core and lets RestartBeat start the clock one second later. Both paths
 * end in OnNextBar, which starts the recorder and drops the bar subscription. OnExitState undoes
 * whatever is still pending, because the player can leave before the recorder has started.
 */
#include "jam/states/StateJamMode.h"

#include "audio/AudioLoopObject.h"
#include "audio/Metronome.h"
#include "audio/SamplePlayer.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetComplete.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/input/InputHandler.h"
#include "foundation/progress/ProgressHandler.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeInstrumentFeedback.h"
#include "jam/JamModeObjectBase.h"
#include "jam/Recorder.h"
#include "jam/states/StateJamModeComplete.h"
#include "ui/TutorialHandler.h"
#include "ui/TutorialMessageObject.h"
#include "ui/UIHandler.h"
#include "world/CameraController.h"
#include "world/Planet.h"
#include "world/PlanetHeaderLogo.h"
#include "world/PlanetCore.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetStyleObject.h"
#include "world/VisualsManager.h"

using namespace Engine;
using Zephyn::AudioSystem::Metronome;
using Zephyn::AudioSystem::SamplePlayer;
using Zephyn::JamMode::JamModeHandler;

namespace Zephyn {

ZE_REGISTER(Zephyn::StateJamMode)

namespace {

// Null both when there is no game handler and when no planet is current, so callers test only the
// planet.
Planet* CurrentPlanet() {
    const GameHandler* root = GameHandler::UnsafeInstance();
    return root ? root->CurrentPlanet() : nullptr;
}

PlanetDataObject* DataOf(const Planet* planet) { return planet ? planet->planetDataObject.get() : nullptr; }

}  // namespace

// Safe to repeat: the flag keeps OnNextBar subscribed once, so a bar is not counted twice. Without
// a metronome the flag stays false, and a later call can still subscribe.
void StateJamMode::SubscribeBar() {
    if (_waitsForBar) return;
    if (Metronome* clock = Metronome::Instance()) {
        clock->OnNextBar.Add(this, &StateJamMode::OnNextBar);
        _waitsForBar = true;
    }
}

void StateJamMode::UnsubscribeBar() {
    if (!_waitsForBar) return;
    if (Metronome* clock = Metronome::Instance()) clock->OnNextBar.Remove(this, &StateJamMode::OnNextBar);
    // Cleared even if the metronome is gone, so that the next jam can subscribe again.
    _waitsForBar = false;
}

void StateJamMode::OnEnterState() {
    // Attached before the planet check, so Back still leads out when there is no planet.
    // OnExitState removes it on either path.
    Heddlow::InputHandler::AttachControllerReceiver(this, 0);
    Planet* planet = CurrentPlanet();
    if (!planet) {
        Debug::Log("Current planet was null!!");
        return;
    }
    GameHandler* root = GameHandler::UnsafeInstance();
    JamModeHandler* handler = JamModeHandler::Instance();
    Recorder* recorder = Recorder::Instance();
    PlanetDataObject* data = DataOf(planet);
    JamMode::JamModeObjectBase* instrument = data ? data->jamModeInstrument.get() : nullptr;

    planet->StartMusic();
    _planetCore = planet->planetCore;
    VisualsManager::Instance()->SetAmbientOcclusionActive(true);
    // Emptied here because the planet-complete path does not load a beat: OnNextBar then finds
    // none and starts the recorder on the first bar. A beat left from an earlier jam would make it
    // count bars instead.
    _introBeat.Reset();

    const Heddlow::StateMachine::StateBase* previous = root ? root->PreviousState() : nullptr;
    // The cast of a null previous state gives null, so a missing game handler counts as not coming
    // from planet-complete.
    const bool fromPlanetComplete = dynamic_cast<const GameStates::StatePlanetComplete*>(previous) != nullptr;
    if (fromPlanetComplete) {
        // The beat runs on from the planet-complete sequence: only the recorder waits for the bar.
        if (handler) handler->ClearRecording();
        if (recorder) recorder->Stop();
        SubscribeBar();
    } else if (PlanetCore* core = _planetCore.get()) {
        _jamModeInstrument = core->SpawnJamModeInstrument(instrument);
        if (JamMode::JamModeInstrumentFeedback* model = _jamModeInstrument.get()) model->SetHidden(false);
        const PlanetStyleObject* style = planet->PlanetStyleObject();
        core->SetCoreColor(style ? style->planetCoreUnlockedColor : Color(1.0f, 1.0f, 1.0f, 1.0f));
        core->SetModelCoreOffset(5.0f);
        core->SetCoreBlobActive(true);
        Transform* t = core->transform();
        // Detached first, so that the rotation, position and scale set below are not altered by
        // the planet, which OnStateUpdate keeps turning. StateJamModeComplete::Exit puts the core
        // back under the planet.
        t->SetParent(nullptr, true);
        t->SetRotation(Quaternion::Euler(-50.0f, 45.0f, 0.0f));
        const bool landscape = UI::UIHandler::IsLandScape();
        if (CameraController* camera = CameraController::Instance()) {
            const CompositionSettings& composition = camera->jamModeJamming.CurrentGroup().compositionSettingsCore;
            // The composition's screen position is read as viewport coordinates. Without a camera
            // the core stays where it was and only its rotation and size change.
            if (const Camera* cam = camera->Camera())
                t->SetPosition(cam->ViewportToWorldPoint(Vector3(composition.screenPosition.x, composition.screenPosition.y, 0.0f)));
        }
        const float size = landscape ? 1.5f : 2.1f;
        t->SetLocalScale(Vector3(size, size, size));
    }
    if (!fromPlanetComplete) {
        // The tracker is created on the first such entry and reused by later ones. Its action
        // captures this state, which is why OnExitState stops it.
        if (!_restartTick) _restartTick.emplace("StateJamMode restart");
        _restartTick->DelayedAction(1.0f, [this] { RestartBeat(); });
    }

    // Any other previous state leaves the exit location as it is, so a value given earlier through
    // SetCameFromSunSelect or SetCameFromPlanetSelect survives.
    if (handler) {
        if (fromPlanetComplete || dynamic_cast<const GameStates::StatePlanetSelect*>(previous))
            handler->SetExitLocation(JamModeHandler::ExitLocations::PlanetSelect);
        else if (dynamic_cast<const StateSunSelect*>(previous))
            handler->SetExitLocation(JamModeHandler::ExitLocations::SunSelect);
    }

    if (instrument) {
        if (handler) handler->Init(instrument);
    } else {
        Debug::Log("no jam-mode instrument set for " + (data ? data->displayName : std::string()));
    }

    // Shown only while the count of completed planets is exactly one; at zero, or from two on, the
    // message stays away.
    if (ProgressHandler* progress = ProgressHandler::Instance(); progress && progress->GetPlanetsCompletedCount() == 1)
        if (TutorialHandler* tutorial = TutorialHandler::Instance())
            tutorial->DisplayTutorialMessage(tutorialWelcomeMessage.get(), -500, {});

    if (CameraController* camera = CameraController::Instance()) camera->ChangeCameraMode(CameraController::CameraMode::JamMode);
    if (PlanetHeaderLogo* logo = planet->planetHeaderLogo.get()) logo->Hide();
    if (handler) handler->SetIsActive(true);
}

// Resets the recorder, starts the clock, then stops the recorder again, so the clock runs while
// the recorder stands still until OnNextBar starts it. The bar count begins at zero here.
void StateJamMode::RestartBeat() {
    Recorder* recorder = Recorder::Instance();
    if (recorder) recorder->Reset();
    if (Metronome* clock = Metronome::Instance()) clock->Play();
    if (recorder) recorder->Stop();
    SubscribeBar();
    _barsWaited = 0;
    const PlanetDataObject* data = DataOf(CurrentPlanet());
    _introBeat = data ? data->introBeat : Ref<AudioSystem::AudioLoopObject>();
    // If no sample player exists the beat stays set although nothing sounds, and OnNextBar still
    // waits its full length.
    if (AudioSystem::AudioLoopObject* beat = _introBeat.get())
        if (SamplePlayer* player = SamplePlayer::Instance()) _introBeatSampler = player->PlayLoop(beat, introBeatGroup.get());
}

void StateJamMode::OnNextBar() {
    _barsWaited += 1;
    Recorder* recorder = Recorder::Instance();
    AudioSystem::AudioLoopObject* beat = _introBeat.get();
    if (!beat) {
        if (recorder) {
            recorder->Play();
            const Metronome* clock = Metronome::Instance();
            // The step is put one before the clock's: at Sub16 4 it becomes 3, and at 0, or
            // without a clock, -1. The intro-beat path below does not touch the step.
            recorder->SetStep((clock ? clock->Sub16 : 0) - 1);
        }
        UnsubscribeBar();
        return;
    }
    // With a loopLength of 4 the first three bars return here; the fourth stops the beat and
    // starts the recorder.
    if (_barsWaited < beat->loopLength) return;
    _introBeatSampler.Stop(1.0f);
    _introBeatSampler = {};
    if (recorder) recorder->Play();
    // Only the first start counts: without this every later bar would call Play again.
    UnsubscribeBar();
}

void StateJamMode::OnStateUpdate(float) {
    Planet* planet = CurrentPlanet();
    if (!planet) {
        Debug::Log("Current planet was null!!");
        return;
    }
    // Scaled by the frame time, so the planet turns by 4 per second at any frame rate.
    planet->transform()->Rotate(Vector3(1.0f, 1.0f, 1.0f), 4.0f * Time::deltaTime(), Space::Self);
}

// Recording ends before the state changes. The exit location stays in the handler, where
// StateJamModeComplete reads it once its sequence is over.
void StateJamMode::Exit() {
    JamModeHandler* handler = JamModeHandler::Instance();
    if (handler) {
        handler->SetIsRecording(false);
        handler->HideUI();
    }
    if (GameHandler* root = GameHandler::UnsafeInstance()) root->ChangeState<StateJamModeComplete>();
}

void StateJamMode::OnExitState() {
    if (PlanetCore* core = _planetCore.get()) core->SetCoreBlobActive(false);
    Heddlow::InputHandler::RemoveControllerReceiver(this);
    // Left before the recorder started: the wait must not outlive the jam, nor the intro beat play
    // on, or the next jam would count its bars twice.
    if (_restartTick) _restartTick->Stop(false);
    UnsubscribeBar();
    _introBeatSampler.Stop(1.0f);
    _introBeatSampler = {};
}

void StateJamMode::SetCameFromSunSelect() {
    if (JamModeHandler* handler = JamModeHandler::Instance()) handler->SetExitLocation(JamModeHandler::ExitLocations::SunSelect);
}

void StateJamMode::SetCameFromPlanetSelect() {
    if (JamModeHandler* handler = JamModeHandler::Instance())
        handler->SetExitLocation(JamModeHandler::ExitLocations::PlanetSelect);
}

void StateJamMode::OnControllerAnalog(XPlatButton, Vector2, Vector2) {}

void StateJamMode::OnControllerButton(XPlatButton button, bool pressed) {
    // A press at 1.9 s is ignored, one at 2.0 s leaves; releases never do.
    if (button == XPlatButton::Back && pressed && StateTime() >= 2.0f) Exit();
}

}  // namespace Zephyn
