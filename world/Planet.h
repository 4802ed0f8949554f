#pragma once
// A planet of a sun system: it carries its six puzzles, its core, its orbit ring, its title sprite
// and its style. It decides when it is unlocked and which of its puzzles are, plays its bar loop in
// step with the metronome while it is the active planet, and owns its looks in the sun-system view
// (broken or assembled, revealed, focused, hidden, selected, orbiting, on its victory lap).
//
// Position, scale and spin tweens run on one tracker, the delayed reveal on another. A tween that
// owns the planet's placement raises a flag (_zoomingOut, _isExploding, _isAnimating) that keeps
// the idle motion off it; whoever stops a tracker also lowers the flags of what it stopped, so a
// planet is never left waiting for the end of a tween that will not come.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioLoopObject.h"
#include "audio/PatternObject.h"
#include "audio/Sampler.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/VisualEffect.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/PuzzleGrid.h"

class UniqueId;

namespace Zephyn {

class OrbitPlanet;
class PlanetCore;
class PlanetDataObject;
class PlanetHeaderLogo;
class PlanetOrbitAudio;
class PlanetStyle;
class PlanetStyleObject;
class PuzzleController;
class SunSystem;
class TimelineRelinkAnimationClip;
class TutorialMessageObject;
namespace AudioSystem {
class AudioEventTrigger;
}

class Planet : public Engine::Behaviour {
    ZE_OBJECT(Planet, "Zephyn.Planet", Engine::Behaviour)

public:
    // Once at least completedPuzzles puzzles of the planet are complete, the puzzles at the listed
    // indices are unlocked and assembled.
    struct PuzzleUnlockSequence {
        int completedPuzzles = 0;
        std::vector<int> unlockedPuzzles;
        template <class V>
        void Reflect(V& v) {
            v("completedPuzzles", completedPuzzles);
            v("unlockedPuzzles", unlockedPuzzles);
        }
    };
    // A planet to complete before this one unlocks; it may lie in another sun system.
    struct RequiredPlanetData {
        Engine::Ref<PlanetDataObject> planetDataObject;
        Engine::Ref<PlanetStyleObject> planetStyle;
        template <class V>
        void Reflect(V& v) {
            v("planetDataObject", planetDataObject);
            v("planetStyle", planetStyle);
        }
    };

    // Authored. References may be null in unfinished content; whatever needs a missing one is
    // skipped.
    Engine::Ref<AudioSystem::PatternObject> patternObject;
    // Quarter notes per minute while the planet is active.
    int planetBPM = 100;
    Engine::Ref<AudioSystem::AudioLoopObject> planetCompleteAudioLoop;
    Engine::Ref<AudioSystem::AudioLoopObject> planetInProgressAudioLoop;
    Engine::Ref<PlanetStyle> planetStyle;
    Engine::Ref<AudioSystem::AudioEventTrigger> prePlanetEvent;
    // The sound of play moving into or back from a connected puzzle.
    Engine::Ref<AudioSystem::AudioEventTrigger> rotateEvent;
    Engine::Ref<AudioSystem::AudioEventTrigger> assembleShortTrigger;
    // The long assemble sound of a puzzle that assembles after a delay.
    Engine::Ref<AudioSystem::AudioEventTrigger> assembleLongTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioVictoryLap;
    Engine::Ref<PlanetHeaderLogo> planetHeaderLogo;
    // Shown after a slide ran into the path and was undone.
    Engine::Ref<TutorialMessageObject> tutorialMessagePathOnPath;
    // The planet's id component; when unset, the UniqueId on the planet's object.
    Engine::Ref<UniqueId> uniqueId;
    // The title object that the camera compositions place beside the planet.
    Engine::Ref<Engine::GameObject> Header;
    Engine::Ref<Engine::VisualEffect> attentionParticles;
    Engine::Ref<Engine::VisualEffect> firstPuzzleAttentionParticles;
    Engine::Ref<Zephyn::PlanetCore> planetCore;
    std::vector<PuzzleUnlockSequence> puzzleUnlockSequences;
    // When set the planet never breaks and its grids build no fragment groups.
    bool disablePlanetBroken = false;
    Engine::Ref<PlanetDataObject> planetDataObject;
    Engine::Ref<Engine::PlayableDirector> planetCompleteTimeline;
    Engine::Ref<TimelineRelinkAnimationClip> timelineRelinkAnimationClip;
    // No hover while a puzzle is solved.
    bool disablePlanetHover = false;
    std::vector<RequiredPlanetData> requiredPlanetsToUnlock;
    Engine::Ref<AudioSystem::AudioEventTrigger> planetAssembleAudio;
    // The planet's place in its sun system, 0 for the first; set by the sun system.
    int indexInSunSystem = 0;
    // Speed profile of the victory lap over its 3 s.
    Engine::AnimationCurve victoryLapCurve;
    // Controller-selection particles (bool property "IsSelected").
    Engine::Ref<Engine::VisualEffect> selectedParticles;
    Engine::Ref<PlanetOrbitAudio> _planetOrbitAudio;
    Engine::AnimationCurve bumpCurve;
    Engine::AnimationCurve deSelectAnimationCurve;
    Engine::AnimationCurve selectAnimationCurve;
    bool showUnlockPrompt = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("patternObject", patternObject);
        v("planetBPM", planetBPM);
        v("_puzzles", _puzzles);
        v("planetCompleteAudioLoop", planetCompleteAudioLoop);
        v("planetInProgressAudioLoop", planetInProgressAudioLoop);
        v("planetStyle", planetStyle);
        v("prePlanetEvent", prePlanetEvent);
        v("rotateEvent", rotateEvent);
        v("assembleShortTrigger", assembleShortTrigger);
        v("assembleLongTrigger", assembleLongTrigger);
        v("audioVictoryLap", audioVictoryLap);
        v("planetHeaderLogo", planetHeaderLogo);
        v("tutorialMessagePathOnPath", tutorialMessagePathOnPath);
        v("uniqueId", uniqueId);
        v("Header", Header);
        v("attentionParticles", attentionParticles);
        v("firstPuzzleAttentionParticles", firstPuzzleAttentionParticles);
        v("planetCore", planetCore);
        v("puzzleUnlockSequences", puzzleUnlockSequences);
        v("disablePlanetBroken", disablePlanetBroken);
        v("planetDataObject", planetDataObject);
        v("planetCompleteTimeline", planetCompleteTimeline);
        v("timelineRelinkAnimationClip", timelineRelinkAnimationClip);
        v("disablePlanetHover", disablePlanetHover);
        v("requiredPlanetsToUnlock", requiredPlanetsToUnlock);
        v("planetAssembleAudio", planetAssembleAudio);
        v("indexInSunSystem", indexInSunSystem);
        v("victoryLapCurve", victoryLapCurve);
        v("selectedParticles", selectedParticles);
        v("_planetOrbitAudio", _planetOrbitAudio);
        v("bumpCurve", bumpCurve);
        v("deSelectAnimationCurve", deSelectAnimationCurve);
        v("selectAnimationCurve", selectAnimationCurve);
        v("showUnlockPrompt", showUnlockPrompt);
    }

    // The planet's key in the progress record and the first part of every puzzle id: the uniqueId
    // of its UniqueId component; empty when it has none.
    std::string PlanetID() const;
    // The progress store's answers for PlanetID; false without a store.
    bool PlanetIsCompleted() const;
    bool PlanetIsFullyCompleted() const;
    bool UnLocked() const { return GetAccessRequirementsMet(); }
    // The planet's current style asset (its style holder's current style); null until it has one.
    Zephyn::PlanetStyleObject* PlanetStyleObject() const;

    // The planet's puzzles in their fixed order.
    const std::vector<Engine::Ref<PuzzleController>>& Puzzles() const { return _puzzles; }
    void SetPuzzles(std::vector<Engine::Ref<PuzzleController>> puzzles) { _puzzles = std::move(puzzles); }

    const Engine::Vector3& InitialLocalPosition() const { return _initialLocalPosition; }
    float OrbitDistance() const { return _orbitDistance; }
    float InitialOrbitDistance() const { return _initialOrbitDistance; }
    // Degrees per second along the orbit circle.
    float CurrentOrbitSpeed() const { return _currentOrbitSpeed; }
    float InitialOrbitSpeed() const { return _initialOrbitSpeed; }
    bool IsSelectable() const { return _isSelectable; }
    bool IsExploding() const { return _isExploding; }
    bool IsAnimating() const { return _isAnimating; }
    bool IsDoingVictoryLap() const { return _isDoingVictoryLap; }
    bool PlanetScoreUpdated() const { return _planetScoreUpdated; }
    Zephyn::OrbitPlanet* OrbitPlanet() const { return _orbitPlanet.get(); }
    // Trackers of the delayed assembly and of the delayed attention, made on first read.
    Heddlow::Utilities::Ticker::Tracker& AssembleTick();
    Heddlow::Utilities::Ticker::Tracker& NeedAttentionTick();
    bool IsPlanetActive() const { return _isPlanetActive; }
    bool IsAssembled() const { return _isAssembled; }
    bool IsFocused() const { return _isFocused; }
    bool IsHidden() const { return _isHidden; }
    bool IsZoomingOut() const { return _zoomingOut; }
    bool OrbitIsPaused() const { return _orbitIsPaused; }
    bool DidVictoryLap() const { return _didVictoryLap; }
    float CurrentAngle() const { return _currentAngle; }
    // Bars counted while a loop plays; it is never reset.
    int CurrentBeatBar() const { return _currentBeatBar; }
    bool InProgressLoopPlaying() const { return _inProgressLoopPlaying; }
    bool CompleteLoopPlaying() const { return _completeLoopPlaying; }
    bool MusicStopped() const { return _musicStopped; }
    // The voice of the loop started last; stale once that voice took another sound.
    const AudioSystem::Sampler::Handle& PlanetLoopPlayer() const { return _planetLoopPlayer; }

    // Set-up, once, after the sun system has given the planet its ring and index. parentSystem can
    // be null (the header logo then stays where it is).
    void Init(SunSystem* parentSystem);
    void SetPlanetOrbit(Zephyn::OrbitPlanet* orbit);
    // The rest position of the planet holder in its ring, for a planet not fully completed.
    void SetLocalPosition(const Engine::Vector3& position);
    // The first distance or speed ever set is also kept as the initial one.
    void SetOrbitDistance(float distance);
    void SetOrbitSpeed(float speed);
    void SetOrbitPaused(bool state) { _orbitIsPaused = state; }
    void SetAnimating(bool state) { _isAnimating = state; }
    void SetSelectable(bool state) { _isSelectable = state; }
    // The transform of the ring's planet holder, which the camera compositions move; null without
    // a ring or holder.
    Engine::Transform* GetPlanetHolderTransform() const;

    // Every required planet is completed (an empty list counts as met).
    bool GetAccessRequirementsMet() const;
    // The first required entry, in order, whose planet is not completed; null when there is none.
    const RequiredPlanetData* GetRequiredPlanetToUnlock() const;
    // That entry's planet lies in another sun system than this one.
    bool UnlockedFromAnotherSunSystem() const;
    // Unlocks and assembles, 0.5 s apart, the puzzles of every sequence whose threshold the
    // completed puzzles meet. Indices outside the puzzles are skipped.
    void UnlockPuzzles();
    // Puzzles scored gold.
    int GetFullyCompletedPuzzlesCount() const;
    // The first puzzle with that id; null when none has it.
    PuzzleController* GetPuzzleFromID(const std::string& id) const;
    // 0-based index of the puzzle among the planet's puzzles; 0 when it is not one of them.
    int GetPuzzleIndex(PuzzleController* puzzle) const;
    // 0.75 on all axes when the planet is completed or unlocked, else 0.35.
    Engine::Vector3 GetCurrentScale() const;
    // Where the planet holder idles in its ring. A fully completed planet circles: every call
    // advances its angle by the frame's share of its orbit speed (unless paused).
    Engine::Vector3 GetIdlePosition();
    // The planet's position on screen in pixels; zero without a camera.
    Engine::Vector2 GetScreenPosition() const;

    // Between true and false the planet owns the tempo, the conductor's pattern and the bar event.
    void SetPlanetActive(bool state);
    // Makes p the planet's only active puzzle (every puzzle, in order, is told whether it is p). A
    // null p logs a warning and changes nothing.
    void ActivatePuzzle(PuzzleController* p);
    // No puzzle active: each one is deactivated and its fragments stop hiding.
    void DeActivatePuzzle();
    // The puzzle activated last; null after DeActivatePuzzle.
    PuzzleController* CurrentPuzzle() const { return _currentPuzzle.get(); }
    void StartMusic();
    void StopMusic();
    void PlayOrbitAudio();
    void StopOrbitAudio();
    void RecenterFragments();
    void SetCoreBeating(bool state);

    // Nothing for a completed planet or one that never breaks.
    void SetIsBroken(bool state, bool instant);
    void SetBrokenState(PuzzleGrid::BrokenStates brokenState);
    // delay in seconds; nothing when state is already the planet's.
    void SetIsAssembled(bool state, float delay);

    // delay in seconds: a switch-on with a delay waits on the attention tracker.
    void SetNeedsAttention(bool state, float delay);
    void SetFirstPuzzleAttention(bool state);

    void Show();
    void HidePlanet();
    // Switches the ring object, which holds the planet.
    void SetIsRendering(bool state);
    void SetHidden(bool state);
    void SetFocused(bool state);
    void Bump();
    void HandleZoomOutPosition();
    void UnExplode();
    void RevealFromSunSelect();
    void RevealFromZoomedPlanet();
    void DoVictoryLap();
    // Controller cursor only: nothing outside controller mode.
    void SetSelected(Engine::Vector2 direction);
    void DeSelect();
    void DeSelect(Engine::Vector2 direction, bool staySelected);
    void StopAnimationTrackers();

    // Development aids.
    void DebugCheckBlocks() const;
    void DevRenamePlanet() const;
    void DevUpdatePlanetDataObject() {}
    void DevUpdatePlanetJamDataObject() {}

    // The bar handler while the planet is active.
    void OnNextBar();

    void LateUpdate() override;
    void OnDisable() override;

private:
    // What runs on the zoom tracker, so that stopping it lowers exactly the flags it owns.
    enum class ZoomTween { None, Bump, ZoomOut, UnExplode, Reveal, RevealFromZoomed, FocusOn, FocusOff, Hide, Unhide, Select };

    Heddlow::Utilities::Ticker::Tracker& ZoomTracker();
    Heddlow::Utilities::Ticker::Tracker& DelayedTracker();
    // Stops the zoom tracker and clears what its tween would have cleared at its end.
    void StopZoomTracker();
    // Stops the delayed tracker; a reveal still waiting there gives up its flags.
    void StopDelayedTracker();
    // Starts a tween on the zoom tracker as kind; call StopZoomTracker first. onDone may be empty.
    void StartZoomTween(ZoomTween kind, float duration, Heddlow::Utilities::Ticker::EasingFunction easing,
                        Heddlow::Utilities::Ticker::UpdateCallback onUpdate, Heddlow::Utilities::Ticker::Callback onDone);
    void OnPlanetRevealed();
    void CalculatePlanetCenter();
    // The scene object the planet's sounds play on.
    Engine::GameObject* HolderObject() const;
    Engine::Transform* HolderTransform() const { return GetPlanetHolderTransform(); }
    Engine::Camera* GameCamera() const;
    bool CurrentPlanetIsThis() const;
    // Loop lengths of bad content (below 1) count as 1.
    static int LoopLength(const AudioSystem::AudioLoopObject* loop);
    void CheckContent() const;
    void SubscribeBar();
    void UnsubscribeBar();

    std::vector<Engine::Ref<PuzzleController>> _puzzles;
    int _currentPuzzleIndex = 0;
    Engine::Ref<PuzzleController> _currentPuzzle;
    AudioSystem::Sampler::Handle _planetLoopPlayer;
    bool _isPlanetActive = false;
    Engine::Vector3 _initialPosition;
    Engine::Vector3 _initialLocalPosition;
    float _orbitDistance = -1.0f;
    float _initialOrbitDistance = 0.0f;
    float _currentAngle = 0.0f;
    float _currentOrbitSpeed = -1.0f;
    float _initialOrbitSpeed = -1.0f;
    Engine::Ref<Engine::Camera> _camera;
    bool _isSelectable = false;
    bool _inProgressLoopPlaying = false;
    bool _completeLoopPlaying = false;
    int _currentBeatBar = 0;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _zoomAnimationTracker;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _delayedAnimationTracker;
    bool _musicStopped = false;
    bool _zoomingOut = false;
    bool _isExploding = false;
    bool _isFocused = false;
    bool _isAnimating = false;
    bool _isDoingVictoryLap = false;
    bool _isHidden = false;
    Engine::Ref<Zephyn::OrbitPlanet> _orbitPlanet;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _assembleTick;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _needAttentionTick;
    bool _orbitIsPaused = false;
    bool _isAssembled = true;
    bool _didVictoryLap = false;
    bool _planetScoreUpdated = false;
    int _initialPlanetScore = 0;

    ZoomTween _zoomTween = ZoomTween::None;
    uint64_t _zoomTweenSerial = 0;
    bool _revealPending = false;
    bool _barSubscribed = false;
};

}  // namespace Zephyn
