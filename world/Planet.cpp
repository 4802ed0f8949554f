/*
 * Runs one planet: its puzzles and their unlocking, its music, its broken or assembled look and
 * its idle motion. Init links and sets up the puzzles, recentres the pivot and hands the planet to
 * its core, orbit ring and orbit audio; the ring must be set with SetPlanetOrbit beforehand.
 * SetPlanetActive subscribes to the metronome, whose bars then start and restart the music loops
 * in OnNextBar. LateUpdate picks the idle motion from the current game state, moving the ring's
 * holder in the overview states and the planet itself while a puzzle is solved. Delayed changes of
 * look run on two separate trackers, so cancelling one leaves the other alone.
 */
#include "world/Planet.h"

#include <cmath>

#include "audio/AudioEventTrigger.h"
#include "audio/AudioManager.h"
#include "audio/Conductor.h"
#include "audio/Metronome.h"
#include "audio/SamplePlayer.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/platform/Haptics.h"
#include "flow/GameHandler.h"
#include "flow/states/StateAllPlanetsInOrbit.h"
#include "flow/states/StatePlanetInOrbit.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "foundation/UniqueId.h"
#include "foundation/progress/ProgressHandler.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/path/PuzzlePathController.h"
#include "ui/TutorialMessageObject.h"
#include "world/CameraController.h"
#include "world/OrbitPlanet.h"
#include "world/PlanetCore.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetHeaderLogo.h"
#include "world/PlanetOrbitAudio.h"
#include "world/PlanetStyle.h"
#include "world/SunSystem.h"
#include "world/TimelineRelinkAnimationClip.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::Planet)

using AudioSystem::Metronome;
using Engine::Vector3;
using Heddlow::Utilities::Ticker;

namespace {

// Without a progress store every planet counts as not completed.
bool PlanetCompleted(const std::string& id) {
    ProgressHandler* store = ProgressHandler::Instance();
    return store && store->GetIsPlanetCompleted(id);
}

}  // namespace

// ---- keys and queries -------------------------------------------------------------------------

std::string Planet::PlanetID() const {
    const UniqueId* id = uniqueId.get();
    // Falls back to the component on the same object when the reference is not assigned.
    if (!id) id = GetComponent<UniqueId>();
    return id ? id->uniqueId : std::string();
}

bool Planet::PlanetIsCompleted() const { return PlanetCompleted(PlanetID()); }

bool Planet::PlanetIsFullyCompleted() const {
    ProgressHandler* store = ProgressHandler::Instance();
    return store && store->GetIsPlanetFullyCompleted(PlanetID());
}

Zephyn::PlanetStyleObject* Planet::PlanetStyleObject() const {
    const PlanetStyle* style = planetStyle.get();
    return style ? style->currentStyle.get() : nullptr;
}

Ticker::Tracker& Planet::AssembleTick() {
    // The tracker is made on first use and then reused, so that a later call can stop what an
    // earlier one scheduled.
    if (!_assembleTick) _assembleTick.emplace("Planet assemble");
    return *_assembleTick;
}

Ticker::Tracker& Planet::NeedAttentionTick() {
    if (!_needAttentionTick) _needAttentionTick.emplace("Planet attention");
    return *_needAttentionTick;
}

// All listed planets must be completed; an empty list counts as met.
bool Planet::GetAccessRequirementsMet() const {
    for (const RequiredPlanetData& required : requiredPlanetsToUnlock) {
        const PlanetDataObject* data = required.planetDataObject.get();
        if (!PlanetCompleted(data ? data->planetID : std::string())) return false;
    }
    return true;
}

// Returns the first requirement in list order that is still open. It is null exactly when
// GetAccessRequirementsMet is true, as both walk the list with the same test. The pointer refers
// into the list and is valid only while the list is unchanged.
const Planet::RequiredPlanetData* Planet::GetRequiredPlanetToUnlock() const {
    for (const RequiredPlanetData& required : requiredPlanetsToUnlock) {
        const PlanetDataObject* data = required.planetDataObject.get();
        if (!PlanetCompleted(data ? data->planetID : std::string())) return &required;
    }
    return nullptr;
}

bool Planet::UnlockedFromAnotherSunSystem() const {
    const RequiredPlanetData* required = GetRequiredPlanetToUnlock();
    if (!required) return false;
    const PlanetDataObject* theirs = required->planetDataObject.get();
    const PlanetDataObject* ours = planetDataObject.get();
    const SunSystemDataObject* theirSystem = theirs ? theirs->parentSunSystem.get() : nullptr;
    const SunSystemDataObject* ourSystem = ours ? ours->parentSunSystem.get() : nullptr;
    // A missing data object or parent counts as no system. It therefore differs from a planet that
    // has one, while two missing systems compare as equal.
    return theirSystem != ourSystem;
}

// SetPlanetActive compares this count on entry and on leaving to tell whether the score rose.
int Planet::GetFullyCompletedPuzzlesCount() const {
    int gold = 0;
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get();
            puzzle && puzzle->GetPuzzleCompletionState() == PuzzleCompletionStates::Gold)
            ++gold;
    return gold;
}

PuzzleController* Planet::GetPuzzleFromID(const std::string& id) const {
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get(); puzzle && puzzle->puzzleID == id) return puzzle;
    return nullptr;
}

int Planet::GetPuzzleIndex(PuzzleController* puzzle) const {
    for (size_t i = 0; i < _puzzles.size(); ++i)
        if (puzzle && _puzzles[i].raw() == puzzle) return int(i);
    // Index 0 is also the answer for null and for a puzzle that is not in the list, so a caller
    // that must tell these from the first puzzle has to check beforehand.
    return 0;
}

Vector3 Planet::GetCurrentScale() const {
    const float s = (PlanetIsCompleted() || UnLocked()) ? 0.75f : 0.35f;
    return Vector3(s, s, s);
}

Engine::Camera* Planet::GameCamera() const {
    // The camera stored by Init wins; the controller is asked only when there is none.
    if (Engine::Camera* own = _camera.get()) return own;
    const CameraController* controller = CameraController::Instance();
    return controller ? controller->Camera() : nullptr;
}

// Reading the position also moves the planet on: each call takes this frame's time times the speed
// off the angle. Call it once a frame, or the planet orbits too fast.
Vector3 Planet::GetIdlePosition() {
    if (!PlanetIsFullyCompleted()) return _initialLocalPosition;
    // The angle falls, so the planet runs clockwise as the camera sees it: at speed 6, half a
    // second takes off 3 degrees.
    if (!_orbitIsPaused) _currentAngle -= Engine::Time::deltaTime() * _currentOrbitSpeed;
    const Engine::Camera* camera = GameCamera();
    if (!camera) return _initialLocalPosition;
    const Engine::Transform* eye = camera->transform();
    const float radians = _currentAngle * Engine::Mathf::Deg2Rad;
    // The same construction as OrbitPlanet::Show uses for its dots, with the same depth, so change
    // both together or the planet leaves its drawn circle. With distance 10 and angle 90 the point
    // is 10 above the camera's axis.
    const Vector3 onCircle(_orbitDistance * std::cos(radians), _orbitDistance * std::sin(radians),
                           eye->position().magnitude());
    return eye->TransformPoint(onCircle);
}

Engine::Vector2 Planet::GetScreenPosition() const {
    const Engine::Camera* camera = GameCamera();
    if (!camera) return Engine::Vector2();
    const Vector3 screen = camera->WorldToScreenPoint(transform()->position());
    return Engine::Vector2(screen.x, screen.y);
}

Engine::Transform* Planet::GetPlanetHolderTransform() const {
    const Zephyn::OrbitPlanet* orbit = _orbitPlanet.get();
    Engine::GameObject* holder = orbit ? orbit->planetHolder.get() : nullptr;
    return holder ? holder->transform() : nullptr;
}

Engine::GameObject* Planet::HolderObject() const { return gameObject(); }

bool Planet::CurrentPlanetIsThis() const {
    const GameHandler* root = GameHandler::UnsafeInstance();
    return root && root->CurrentPlanet() == this;
}

// ---- set-up -----------------------------------------------------------------------------------

void Planet::SetPlanetOrbit(Zephyn::OrbitPlanet* orbit) { _orbitPlanet = orbit; }

// Moves nothing by itself. The value is what GetIdlePosition returns while the planet is not fully
// completed or there is no camera.
void Planet::SetLocalPosition(const Vector3& position) { _initialLocalPosition = position; }

void Planet::SetOrbitDistance(float distance) {
    // A current value of -1 or below means not set yet, so only the first distance is kept as the
    // initial one. Starting at -1, calls with 12 and then 20 leave 12 as initial and 20 as
    // current.
    if (_orbitDistance <= -1.0f) _initialOrbitDistance = distance;
    _orbitDistance = distance;
}

void Planet::SetOrbitSpeed(float speed) {
    // Same rule as for the distance: the first speed set is remembered and later ones change only
    // the current speed.
    if (_currentOrbitSpeed <= -1.0f) _initialOrbitSpeed = speed;
    _currentOrbitSpeed = speed;
}

// Never below 1, because OnNextBar divides by the result with the remainder operator and a zero
// would be undefined there.
int Planet::LoopLength(const AudioSystem::AudioLoopObject* loop) {
    return loop && loop->loopLength >= 1 ? loop->loopLength : 1;
}

// Only reports; it changes no content. The code that uses these values copes with them itself:
// LoopLength raises a short loop to one bar and UnlockPuzzles skips an index outside the list.
void Planet::CheckContent() const {
    const std::string name = gameObject()->name();
    for (const AudioSystem::AudioLoopObject* loop : {planetInProgressAudioLoop.get(), planetCompleteAudioLoop.get()})
        if (loop && loop->loopLength < 1)
            Engine::Debug::LogWarning(name + ": loop \"" + loop->name() + "\" has a length of " +
                                      std::to_string(loop->loopLength) + " bars; it restarts every bar");
    for (size_t s = 0; s < puzzleUnlockSequences.size(); ++s)
        for (int index : puzzleUnlockSequences[s].unlockedPuzzles)
            if (index < 0 || size_t(index) >= _puzzles.size())
                Engine::Debug::LogWarning(name + ": unlock sequence " + std::to_string(s) + " names puzzle " +
                                          std::to_string(index) + " of " + std::to_string(_puzzles.size()) +
                                          "; it is skipped");
}

void Planet::Init(SunSystem* parentSystem) {
    // A random start angle in whole degrees, so that the planets of a system don't all start
    // orbiting from the same side.
    _currentAngle = float(Engine::Random::Range(0, 360));
    CheckContent();
    // Three passes: a puzzle's set-up may reach into a connected puzzle, which must be linked.
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->Linkup();
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->Init(this);
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->CheckIsComplete();
    // Comes before the planet is handed to its ring, which parents it under the holder with its
    // world placement kept, so the holder receives the planet with its final pivot.
    CalculatePlanetCenter();
    if (PlanetHeaderLogo* logo = planetHeaderLogo.get()) {
        logo->Init(parentSystem ? parentSystem->gameObject() : nullptr);
        logo->SetHeaderImage(PlanetStyleObject());
    }
    if (const CameraController* controller = CameraController::Instance()) _camera = controller->Camera();
    // Every puzzle is first made whole at once, which gives a known start. The SetIsBroken call
    // further down then breaks them again, but only on a planet that is not completed.
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->SetIsBroken(false, 0.0f, true);
    transform()->SetLocalScale(GetCurrentScale());
    if (PlanetCore* core = planetCore.get()) core->Init(this);
    // Skipped when no ring has been set yet; the planet then keeps its present parent.
    if (Zephyn::OrbitPlanet* orbit = _orbitPlanet.get()) orbit->Init(this);
    if (PlanetOrbitAudio* orbitAudio = _planetOrbitAudio.get()) orbitAudio->Init(this);
    SetIsBroken(!PlanetIsCompleted(), false);
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get())
            if (PuzzleGrid* grid = puzzle->PuzzleGrid()) grid->SetBrokenState(PuzzleGrid::BrokenStates::FullyBroken);
    // Replaces the scale set above, which holds only while the core, ring and audio are set up. It
    // comes after the change of parent, since keeping the world placement can alter the local
    // scale.
    transform()->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
    // Matches the fully broken grids, so the first SetIsAssembled(true) is not dropped as a
    // repeat.
    _isAssembled = false;
}

void Planet::CalculatePlanetCenter() {
    // Every transform of the hierarchy counts, the planet's own included.
    const std::vector<Engine::Transform*> all = GetComponentsInChildren<Engine::Transform>(true);
    if (all.empty()) return;
    // The plain mean of all world positions, so a branch with many objects pulls harder. With the
    // planet at x = 0 and two children at 3 and 6 the centre is 3. Because the pivot itself
    // counts, a second call would move it again, to (3 + 3 + 6) / 3 = 4.
    Vector3 sum;
    for (const Engine::Transform* t : all) sum += t->position();
    const Vector3 center = sum / float(all.size());
    // Moving the pivot must leave the contents where they are: the children keep their world
    // placement (done in place, so no object changes parent and no enable hooks run).
    std::vector<std::pair<Engine::Transform*, Vector3>> children;
    // The positions must be read before the pivot moves, as the children move along with it.
    // Direct children are enough, since each carries everything beneath it.
    for (int i = 0; i < transform()->childCount(); ++i) {
        Engine::Transform* child = transform()->GetChild(i);
        children.emplace_back(child, child->position());
    }
    transform()->SetPosition(center);
    for (auto& [child, world] : children) child->SetPosition(world);
}

// ---- puzzles ----------------------------------------------------------------------------------

void Planet::UnlockPuzzles() {
    // Works from the total number of solved puzzles and not from the one just solved, so it can be
    // run again at any time, for example after loading.
    int complete = 0;
    for (const auto& ref : _puzzles) {
        const PuzzleController* puzzle = ref.get();
        const PuzzlePathController* path = puzzle ? puzzle->PuzzlePathController() : nullptr;
        // An intro puzzle's path is never restored from its record, so after a restart only the
        // record tells it was solved; without it every later unlock would wait one puzzle more.
        if ((path && path->IsComplete()) || (puzzle && puzzle->isIntroPuzzle && puzzle->IsCompleted())) ++complete;
    }
    for (const PuzzleUnlockSequence& sequence : puzzleUnlockSequences) {
        // Every sequence whose threshold has been reached is applied, not just the newest: with 2
        // solved, those asking for 0, 1 and 2 run and one asking for 3 waits.
        if (sequence.completedPuzzles > complete) continue;
        for (size_t j = 0; j < sequence.unlockedPuzzles.size(); ++j) {
            const int index = sequence.unlockedPuzzles[j];
            // A bad index is passed over but still uses up its place, so the puzzles after it keep
            // their delays.
            if (index < 0 || size_t(index) >= _puzzles.size()) continue;
            PuzzleController* puzzle = _puzzles[size_t(index)].get();
            if (!puzzle) continue;
            puzzle->SetIsLocked(false);
            // Puzzles of one sequence mend one after another, at 0.5 s, 1 s, 1.5 s and so on. The
            // count starts anew for each sequence.
            puzzle->SetIsBroken(false, float(j + 1) * 0.5f, false);
        }
    }
}

void Planet::ActivatePuzzle(PuzzleController* p) {
    // A null puzzle leaves the current one active; DeActivatePuzzle is the way to have none.
    if (!p) {
        Engine::Debug::LogWarning("PuzzleController == null");
        return;
    }
    _currentPuzzle = p;
    // Walking the whole list switches the others off in the same pass, so at most one puzzle is
    // active.
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->SetPuzzleActive(puzzle == p);
}

void Planet::DeActivatePuzzle() {
    _currentPuzzle.Reset();
    for (const auto& ref : _puzzles) {
        PuzzleController* puzzle = ref.get();
        if (!puzzle) continue;
        puzzle->SetPuzzleActive(false);
        // Blocks hidden while a puzzle was active are shown again on every grid, not just on that
        // of the last active puzzle.
        if (PuzzleGrid* grid = puzzle->PuzzleGrid()) grid->SetBrokenBlocksHidden(false);
    }
}

void Planet::RecenterFragments() {
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get())
            if (PuzzleGrid* grid = puzzle->PuzzleGrid()) grid->RecenterFragments();
}

// ---- activation and music ---------------------------------------------------------------------

void Planet::SubscribeBar() {
    Metronome* clock = Metronome::Instance();
    if (!clock) return;
    // One subscription at most: a second activation must not count every bar twice.
    if (_barSubscribed) clock->OnNextBar.Remove(this, &Planet::OnNextBar);
    clock->OnNextBar.Add(this, &Planet::OnNextBar);
    _barSubscribed = true;
}

void Planet::UnsubscribeBar() {
    if (!_barSubscribed) return;
    // The flag is cleared even when the metronome is already gone. Deactivation and OnDisable can
    // both come through here, and the second call then does nothing.
    _barSubscribed = false;
    if (Metronome* clock = Metronome::Instance()) clock->OnNextBar.Remove(this, &Planet::OnNextBar);
}

void Planet::SetPlanetActive(bool state) {
    _isPlanetActive = state;
    for (const auto& ref : _puzzles) {
        PuzzleController* puzzle = ref.get();
        if (!puzzle) continue;
        puzzle->SetIsPlaying(state);
        if (PuzzleGrid* grid = puzzle->PuzzleGrid()) grid->SetInputActive(state);
    }
    if (state) {
        // Baseline for the comparison made on deactivation, so it has to be taken before the
        // player can finish anything.
        _initialPlanetScore = GetFullyCompletedPuzzlesCount();
        _planetScoreUpdated = false;
        gameObject()->SetActive(true);
        if (AudioSystem::Conductor* conductor = AudioSystem::Conductor::Instance()) conductor->LoadNewPlanet(this);
        if (Metronome* clock = Metronome::Instance()) clock->SetTempo(planetBPM);
        // Comes last of the audio steps, so the first bar that reaches OnNextBar finds the
        // conductor loaded and the planet's tempo set.
        SubscribeBar();
        if (PlanetHeaderLogo* logo = planetHeaderLogo.get()) {
            logo->Show();
            logo->SetHeaderImage(PlanetStyleObject());
        }
        return;
    }
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->SetLookAt(false);
    // True only if the gold count rose during this visit: 2 on entry and 3 on leaving gives true,
    // an equal count gives false.
    _planetScoreUpdated = _initialPlanetScore < GetFullyCompletedPuzzlesCount();
    if (PlanetHeaderLogo* logo = planetHeaderLogo.get()) logo->Hide();
    _planetLoopPlayer.Stop(1.0f);
    UnsubscribeBar();
}

// Keeps bars from reaching a planet that is switched off without SetPlanetActive(false).
void Planet::OnDisable() { UnsubscribeBar(); }

void Planet::OnNextBar() {
    // Asked anew on every bar, so a planet completed in mid-play changes its music on the next bar
    // line.
    const bool completed = PlanetIsCompleted();
    Engine::AudioMixerGroup* group = nullptr;
    if (const AudioManager* mixer = AudioManager::Instance()) group = mixer->planetMainMixerChannel.get();
    AudioSystem::SamplePlayer* player = AudioSystem::SamplePlayer::Instance();

    if (_inProgressLoopPlaying) {
        ++_currentBeatBar;
        // With the count at 0 when a 4-bar loop starts, the next bars make it 1, 2 and 3, and at 4
        // the flag drops. The block below then starts the loop again on this same bar, which
        // leaves no silent bar between two rounds.
        if (_currentBeatBar % LoopLength(planetInProgressAudioLoop.get()) == 0) _inProgressLoopPlaying = false;
    }
    if (!completed && planetInProgressAudioLoop && !_inProgressLoopPlaying && !_musicStopped) {
        // The old voice is not stopped: the new take starts on the quarter grid and covers its tail.
        if (player) _planetLoopPlayer = player->PlayLoop(planetInProgressAudioLoop.get(), group);
        // Set even without a sample player, so the bars are counted in the same way.
        _inProgressLoopPlaying = true;
    }
    if (_completeLoopPlaying) {
        ++_currentBeatBar;
        if (_currentBeatBar % LoopLength(planetCompleteAudioLoop.get()) == 0) _completeLoopPlaying = false;
    }
    if (completed && planetCompleteAudioLoop && !_completeLoopPlaying && !_musicStopped) {
        // Once the planet is completed the branch above no longer restarts the old loop, but its
        // voice may still be in mid-round. It is stopped here, before _planetLoopPlayer is
        // overwritten and the handle to it is lost.
        if (_inProgressLoopPlaying) {
            _planetLoopPlayer.Stop(0.25f);
            _inProgressLoopPlaying = false;
        }
        if (player) _planetLoopPlayer = player->PlayLoop(planetCompleteAudioLoop.get(), group);
        _completeLoopPlaying = true;
    }
}

void Planet::StartMusic() {
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->SetIsPlaying(true);
    // Starts no loop itself: clearing the flag lets OnNextBar do so on the next bar, which keeps
    // the music on the beat. That needs the bar subscription of an active planet.
    _musicStopped = false;
}

void Planet::StopMusic() {
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->SetIsPlaying(false);
    _planetLoopPlayer.Stop(0.5f);
    // Lets the first bar after StartMusic begin a new take and not wait for the stopped one to run
    // out.
    _inProgressLoopPlaying = false;
    // The bar subscription stays in place, so this flag is what keeps OnNextBar from starting a
    // loop again.
    _musicStopped = true;
}

void Planet::PlayOrbitAudio() {
    if (PlanetOrbitAudio* orbitAudio = _planetOrbitAudio.get()) orbitAudio->Play();
}

void Planet::StopOrbitAudio() {
    if (PlanetOrbitAudio* orbitAudio = _planetOrbitAudio.get()) orbitAudio->Stop();
}

void Planet::SetCoreBeating(bool state) {
    if (PlanetCore* core = planetCore.get()) core->SetIsPulsing(state);
}

// ---- broken and assembled ---------------------------------------------------------------------

void Planet::SetIsBroken(bool state, bool instant) {
    // A completed planet ignores both directions, so a call with false does not mend it either.
    // SetBrokenState has no such check and reaches the grids in any case.
    if (PlanetIsCompleted() || disablePlanetBroken) return;
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get()) puzzle->SetIsBroken(state, 0.0f, instant);
}

void Planet::SetBrokenState(PuzzleGrid::BrokenStates brokenState) {
    for (const auto& ref : _puzzles)
        if (PuzzleController* puzzle = ref.get())
            if (PuzzleGrid* grid = puzzle->PuzzleGrid()) grid->SetBrokenState(brokenState);
}

// The flag changes at once but the look only after the delay. A repeated call is dropped even
// while the first still waits, and an opposite call replaces the waiting one: true with a delay of
// 1 s, then false after 0.3 s, never shows the planet assembled.
void Planet::SetIsAssembled(bool state, float delay) {
    if (state == _isAssembled) return;
    _isAssembled = state;
    AssembleTick().Stop(false);
    // The planet may be destroyed before the delay ends, so the action holds a Ref and checks it.
    Engine::Ref<Planet> self(this);
    AssembleTick().DelayedAction(delay, [self, state] {
        Planet* planet = self.get();
        if (!planet) return;
        // Completion is tested when the delay has run out, not when the call was made. Sound and
        // haptics belong to assembling an unfinished planet; coming apart is silent.
        if (state && !planet->PlanetIsCompleted()) {
            if (AudioSystem::AudioEventTrigger* sound = planet->planetAssembleAudio.get())
                sound->OnPlay(planet->HolderObject());
            Engine::Haptics::SoftImpact();
        }
        if (PlanetCore* core = planet->planetCore.get()) core->SetUnlocked(state, false);
        planet->SetBrokenState(state ? PuzzleGrid::BrokenStates::HalfBroken : PuzzleGrid::BrokenStates::FullyBroken);
    });
}

// ---- attention --------------------------------------------------------------------------------

void Planet::SetNeedsAttention(bool state, float delay) {
    // A delayed request schedules this same method with a delay of 0, which then takes the direct
    // path below. Switching off ignores the delay and acts at once.
    if (state && delay != 0.0f) {
        // A newer request replaces one that is still waiting, so the core is pinged once and not
        // twice.
        NeedAttentionTick().Stop(false);
        Engine::Ref<Planet> self(this);
        NeedAttentionTick().DelayedAction(delay, [self] {
            if (Planet* planet = self.get()) planet->SetNeedsAttention(true, 0.0f);
        });
        return;
    }
    PlanetCore* core = planetCore.get();
    if (core) core->SetNeedAttention(state);
    Engine::VisualEffect* particles = attentionParticles.get();
    if (!state) {
        if (particles) particles->Stop();
        return;
    }
    if (particles) {
        particles->Play();
        particles->SendEvent("OnPlay");
    }
    if (core) core->Ping(true);
}

// Works on its own particles and leaves the core alone, so it can be on or off independently of
// SetNeedsAttention.
void Planet::SetFirstPuzzleAttention(bool state) {
    Engine::VisualEffect* particles = firstPuzzleAttentionParticles.get();
    if (!particles) return;
    if (state) {
        particles->Play();
        particles->SendEvent("OnPlay");
    } else {
        particles->Stop();
    }
}

// ---- idle motion ------------------------------------------------------------------------------

void Planet::LateUpdate() {
    // Zooming, animations and explosions place the planet themselves; idle motion written here
    // would overwrite theirs each frame.
    if (_zoomingOut || _isAnimating || _isExploding) return;
    const GameHandler* root = GameHandler::UnsafeInstance();
    const Heddlow::StateMachine::StateBase* state = root ? root->GetCurrentState() : nullptr;
    if (!state) return;
    if (dynamic_cast<const GameStates::StatePlanetSelect*>(state) ||
        dynamic_cast<const GameStates::StatePlanetInOrbit*>(state) ||
        dynamic_cast<const StateAllPlanetsInOrbit*>(state)) {
        // The orbit angle stands still here too, as it advances only in GetIdlePosition. A planet
        // that was focused goes on from where it left off.
        if (_isFocused || _isHidden) return;
        // The orbit moves the holder, not the planet, so the planet's own local position stays
        // free for the hover below.
        if (Zephyn::OrbitPlanet* orbit = _orbitPlanet.get()) orbit->SetPlanetPosition(GetIdlePosition());
        // Degrees per second: an unlocked or completed planet turns once in 36 s, a locked one in
        // 6 minutes.
        const float speed = (UnLocked() || PlanetIsCompleted()) ? 10.0f : 1.0f;
        transform()->Rotate(transform()->up(), Engine::Time::deltaTime() * speed, Engine::Space::World);
        return;
    }
    if (dynamic_cast<const GameStates::StatePuzzleSolving*>(state)) {
        // Written as an absolute position from the clock, so nothing adds up over time. The planet
        // swings 0.25 units up and down around its holder, one full swing taking about 12.6 s.
        transform()->SetLocalPosition(disablePlanetHover
                                          ? Vector3::zero
                                          : Vector3::up * (std::sin(Engine::Time::time() * 0.5f) * 0.25f));
    }
}

// ---- development aids -------------------------------------------------------------------------

void Planet::DebugCheckBlocks() const {
    bool found = false;
    for (const auto& ref : _puzzles) {
        const PuzzleController* puzzle = ref.get();
        if (!puzzle) continue;
        // Inactive cells are included. A height of 0.05 passes and -0.2 is logged, once per cell,
        // so a long list can appear for one misplaced puzzle.
        for (const GridCube* cell : puzzle->GetComponentsInChildren<GridCube>(true))
            if (std::fabs(cell->transform()->localPosition().y) > 0.1f) {
                Engine::Debug::Log("!!!!Planet has blocks that are not in y=0!!!");
                found = true;
            }
    }
    if (!found) Engine::Debug::Log("didn't find any gridcubes out of position");
}

void Planet::DevRenamePlanet() const {
    if (!planetDataObject) Engine::Debug::Log("planet data is NULL");
}

}  // namespace Zephyn
