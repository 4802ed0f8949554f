/*
 * Runs a timed sequence: entering settles the planet and decides whether it is all gold, then
 * OnStateUpdate advances a per-step timer and calls ChangeSequenceState as each step's time runs
 * out. ChangeSequenceState does the one-off work of a step, while OnStateUpdate does its per-frame
 * work. With all gold the path is Waiting, ShowScore, DrawOrbit, Done; otherwise ScoreFail takes
 * the place of DrawOrbit. Done drops the planet here and in the game handler and changes to
 * another game state, chosen by counting completed planets in the progress data.
 */
#include "flow/states/StatePlanetInOrbit.h"

#include <algorithm>

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "flow/states/StateAllPlanetsInOrbit.h"
#include "flow/states/StatePlanetSelect.h"
#include "foundation/progress/ProgressHandler.h"
#include "ui/SystemProgressPanel.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIHandler.h"
#include "ui/UIZoomButton.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"
#include "world/SunSystem.h"

namespace Zephyn::GameStates {

namespace {

// Null when there is no game handler or it has no current system, so callers must check the
// result.
SunSystem* CurrentSystem() {
    GameHandler* root = GameHandler::UnsafeInstance();
    return root ? root->CurrentSunSystem() : nullptr;
}

UI::SystemProgressPanel* ProgressList() {
    UI::UIGroupBase* layout = UI::UIHandler::CurrentUI();
    return layout ? layout->sunSystemProgressPanel.get() : nullptr;
}

// Counts loaded planets by what the progress handler holds for their ids, not by the planets' own
// state. Empty slots are skipped, and a missing system or progress handler gives 0, which makes
// both checks below false.
int CountPlanets(bool fully) {
    SunSystem* system = CurrentSystem();
    ProgressHandler* progress = ProgressHandler::Instance();
    if (!system || !progress) return 0;
    int count = 0;
    for (const auto& p : system->LoadedPlanets())
        if (Planet* planet = p.get()) {
            const std::string id = planet->PlanetID();
            if (fully ? progress->GetIsPlanetFullyCompleted(id) : progress->GetIsPlanetCompleted(id)) ++count;
        }
    return count;
}

}  // namespace

bool StatePlanetInOrbit::AllPlanetsCleared() const { return CountPlanets(false) == 3; }
bool StatePlanetInOrbit::SunSystemCompletedFully() const { return CountPlanets(true) == 3; }

void StatePlanetInOrbit::SetDebugTest() {
    // Needs at least three entries in the loaded list, because index 2 is taken. The planet set
    // here survives OnEnterState, which fills _planet only when it is empty.
    SunSystem* system = CurrentSystem();
    if (!system || system->LoadedPlanets().size() < 3) return;
    _planet = system->LoadedPlanets()[2];
    ProgressHandler* progress = ProgressHandler::Instance();
    if (Planet* planet = _planet.get(); planet && progress) progress->RegisterPlanetCompleted(planet->PlanetID());
}

void StatePlanetInOrbit::OnEnterState() {
    if (SunSystem* system = CurrentSystem()) system->RevealPlanetsFromZoomedPlanet();
    _pointerUI = dynamic_cast<UI::UIGroupPointer*>(UI::UIHandler::CurrentUI());
    GameHandler* root = GameHandler::Instance();
    if (!_planet) _planet = root->CurrentPlanet();
    Planet* planet = _planet.get();
    if (planet) {
        planet->SetFocused(false);
        planet->SetOrbitPaused(true);
        planet->SetAnimating(false);
    }
    Planet* current = root->CurrentPlanet();
    // Read from the handler's current planet, not from _planet, which may have been set
    // beforehand. Without a current planet the sequence takes the failed path.
    _allGold = current && current->PlanetIsFullyCompleted();
    // The unlock is registered on entry, before any step has run, so it does not depend on the
    // sequence reaching its end.
    if (ProgressHandler* progress = ProgressHandler::Instance(); progress && _allGold)
        progress->RegisterCutsceneUnlocked(current->PlanetID());
    ChangeSequenceState(SequenceStates::Waiting);
}

void StatePlanetInOrbit::ChangeSequenceState(SequenceStates newState) {
    // Each step measures its own time from zero. The timer restarts even when the value turns out
    // to be invalid and the call throws; the current step then stays as it was.
    _sequenceTimer = 0.0f;
    Planet* planet = _planet.get();
    switch (newState) {
        case SequenceStates::Waiting:
            if (planet) planet->SetOrbitPaused(true);
            break;
        case SequenceStates::ShowScore:
            if (UI::SystemProgressPanel* list = ProgressList()) {
                Engine::Ref<StatePlanetInOrbit> self(this);
                Engine::Ref<UI::SystemProgressPanel> listRef(list);
                // The panel calls this back, so state, panel and planet are looked up again
                // through references at that moment. The step timer does not wait for the
                // callback: ShowScore ends after its two seconds regardless.
                list->Show([self, listRef] {
                    StatePlanetInOrbit* state = self.get();
                    if (!state) return;
                    AudioSystem::AudioEventTrigger* sound =
                        state->_allGold ? state->pointsCountAudio.get() : state->pointsCountFailAudio.get();
                    if (sound) sound->OnPlay(state->gameObject());
                    Planet* p = state->_planet.get();
                    if (UI::SystemProgressPanel* l = listRef.get())
                        l->FlashAllPuzzleProgresses(p ? p->planetDataObject.get() : nullptr, 0.5f);
                });
            }
            break;
        case SequenceStates::ScoreFail:
            break;
        case SequenceStates::DrawOrbit:
            if (planet) {
                planet->SetOrbitPaused(false);
                if (OrbitPlanet* ring = planet->OrbitPlanet()) ring->BeginOrbit();
            }
            if (AudioSystem::AudioEventTrigger* sound = planetStartOrbitAudio.get()) sound->OnPlay(gameObject());
            if (UI::SystemProgressPanel* list = ProgressList()) list->Hide({}, false);
            break;
        case SequenceStates::Done: {
            if (planet) planet->SetAnimating(false);
            // Emptied so that the next entry picks up the handler's current planet instead of this
            // one. The counts below read only the system and the progress data, so clearing both
            // references first does not change them.
            _planet.Reset();
            GameHandler* root = GameHandler::Instance();
            root->SetCurrentPlanet(nullptr);
            const bool cleared = AllPlanetsCleared();
            Engine::Debug::Log("sun system completed " + Engine::ToString(cleared));
            // The step is the last one either way; it is set before the change, whose entries may
            // read this state.
            _sequenceState = newState;
            if (cleared) {
                if (SunSystemCompletedFully())
                    root->ChangeState<StateAllPlanetsInOrbit>();
                else
                    root->ChangeState<StatePlanetSelect>();
            } else {
                if (UI::SystemProgressPanel* list = ProgressList()) list->Hide({}, false);
                root->ChangeState<StatePlanetSelect>();
            }
            // Leaves before the common assignment at the end, because the step has already been
            // stored ahead of the state change.
            return;
        }
        default:
            throw Engine::ArgumentOutOfRangeException("newState");
    }
    _sequenceState = newState;
}

void StatePlanetInOrbit::OnStateUpdate(float) {
    if (UI::UIGroupPointer* touch = _pointerUI.get())
        if (UI::UIZoomButton* zoom = touch->uiZoomButton.get(); zoom && zoom->IsShown()) zoom->Hide();
    const float dt = Engine::Time::deltaTime();
    // Time within the current step, not within the state. With the default speed-up of 2 s, the
    // gold path lasts about 2 + 2 + 2 = 6 s and the failed one 2 + 2 + 1.5 = 5.5 s.
    _sequenceTimer += dt;
    switch (_sequenceState) {
        case SequenceStates::Waiting:
            if (_sequenceTimer > 2.0f) ChangeSequenceState(SequenceStates::ShowScore);
            break;
        case SequenceStates::ShowScore:
            if (_sequenceTimer > 2.0f) ChangeSequenceState(_allGold ? SequenceStates::DrawOrbit : SequenceStates::ScoreFail);
            break;
        case SequenceStates::ScoreFail:
            if (_sequenceTimer > 1.5f) ChangeSequenceState(SequenceStates::Done);
            break;
        case SequenceStates::DrawOrbit:
            if (Planet* planet = _planet.get()) {
                // Blends from the planet's initial speed to orbitMaxSpeed, with the curve's value
                // held to 0..1 so the speed stays between the two. From 10 to 60, a curve value of
                // 0.5 gives 10 + 50 * 0.5 = 35.
                const float initial = planet->InitialOrbitSpeed();
                const float shape = std::clamp(orbitSpeedCurve.Evaluate(_sequenceTimer / orbitSpeedUpDuration), 0.0f, 1.0f);
                planet->SetOrbitSpeed(initial + (orbitMaxSpeed - initial) * shape);
                // Per frame, not per second: the turn is a flourish that grows with the speed.
                planet->transform()->Rotate(planet->transform()->forward(), planet->CurrentOrbitSpeed() * 0.01f,
                                            Engine::Space::World);
            }
            // Checked after the planet has been moved for this frame, since entering Done empties
            // _planet.
            if (_sequenceTimer > orbitSpeedUpDuration) ChangeSequenceState(SequenceStates::Done);
            break;
        case SequenceStates::Done:
            break;
    }
}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePlanetInOrbit)
