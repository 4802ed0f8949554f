#pragma once
// The sequence after all six puzzles of a planet are completed: it registers the planet and its
// instrument, zooms in while the background dims, opens the core and releases the planet's jam
// instrument, counts in the intro beat on the bar, and on the player's taps hands over to jam
// mode. The camera mode is None: this state places sun, planet and core itself every frame.
#include <optional>

#include "audio/Sampler.h"
#include "engine/audio/Audio.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "foundation/input/RemoteReceivers.h"
#include "audio/AudioEventTrigger.h"
#include "foundation/statemachine/StateBase.h"
#include "world/CameraBaseZoom.h"
#include "world/CompositionSettings.h"

namespace Engine {
class Transform;
}  // namespace Engine

namespace Zephyn {
class Planet;
class PlanetCore;
namespace JamMode {
class JamModeInstrumentFeedback;
class JamModeObjectBase;
}  // namespace JamMode
}  // namespace Zephyn

namespace Zephyn::GameStates {

class StatePlanetComplete : public Heddlow::StateMachine::StateBase, public Heddlow::IRemoteTapReceiver {
    ZE_OBJECT(StatePlanetComplete, "Zephyn.GameStates.StatePlanetComplete", Heddlow::StateMachine::StateBase)

public:
    enum class PlanetCompleteStates {
        ZoomIn = 0,
        SpawnInstrument = 1,
        ReleaseInstrument = 2,
        InstrumentHoverIdle = 3,
        InstrumentInfo = 4,
        GotoJamMode = 5,
        GotoPlanetSelect = 6,
    };

    // Authored: one step's compositions and the curve that moves them.
    struct CompositionSettingsGroup {
        Engine::AnimationCurve animationCurve;
        CompositionSettings sunComposition;
        CompositionSettings planetComposition;
        CompositionSettings coreComposition;
        float GetT(float f) const { return animationCurve.Evaluate(f); }
        template <class V>
        void Reflect(V& v) {
            v("animationCurve", animationCurve);
            v("sunComposition", sunComposition);
            v("planetComposition", planetComposition);
            v("coreComposition", coreComposition);
        }
    };

    // Authored: how fast the glow colour drifts toward the dimmed one over the first 12 s.
    Engine::AnimationCurve colorCurve;
    // Authored step lengths, seconds.
    float zoomInDuration = 1.0f;
    float releaseDuration = 1.0f;
    float spawnInstrumentDuration = 1.0f;
    // Authored: seconds between the last tap and jam mode.
    float instrumentTapFeedbackDuration = 0.5f;
    Engine::Ref<AudioSystem::AudioEventTrigger> sequenceStartMixTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> sequenceMixUpTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioGotoJamMode;
    // Authored: Euler degrees of the planet's rotation at the end of the zoom.
    Engine::Vector3 planetRotateTo;
    CompositionSettingsGroup zoomInSettings;
    CompositionSettingsGroup releaseInstrumentSettings;
    // Authored: where the intro beat plays; can be null.
    Engine::Ref<Engine::AudioMixerGroup> introBeatGroup;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("colorCurve", colorCurve);
        v("zoomInDuration", zoomInDuration);
        v("releaseDuration", releaseDuration);
        v("spawnInstrumentDuration", spawnInstrumentDuration);
        v("instrumentTapFeedbackDuration", instrumentTapFeedbackDuration);
        v("sequenceStartMixTrigger", sequenceStartMixTrigger);
        v("sequenceMixUpTrigger", sequenceMixUpTrigger);
        v("audioGotoJamMode", audioGotoJamMode);
        v("planetRotateTo", planetRotateTo);
        v("zoomInSettings", zoomInSettings);
        v("releaseInstrumentSettings", releaseInstrumentSettings);
        v("introBeatGroup", introBeatGroup);
    }

    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float) override {}
    // The sequence's own steps; the object is active only while the state is current.
    void Update() override;
    void LateUpdate() override;

    // Throws ArgumentOutOfRangeException ("newState") for a value outside the steps.
    void ChangePlanetCompleteState(PlanetCompleteStates newState);

    // Bar handlers of the intro beat.
    void OnPlayIntro();
    void CountBar();
    void OnPlayFullMix();

    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2) override {}
    void TapUpdate(Engine::Vector2) override {}

    PlanetCompleteStates CurrentStep() const { return _currentCompleteState; }
    int BarsWaited() const { return _barsWaited; }
    float DimAmount() const { return _dimAmount; }
    const Engine::Color& DimColor() const { return _dimColor; }
    JamMode::JamModeInstrumentFeedback* SpawnedInstrument() const { return _spawnedInstrument.get(); }

private:
    void OnPlanetExplode();
    void TurnPlanet(float dt);

    Engine::Ref<Planet> _thisPlanet;
    Engine::Quaternion _planetStartRotation;
    Engine::Quaternion _planetTargetRotation;
    float _dimAmount = 1.0f;
    Engine::Color _backgroundColor;
    Engine::Color _dimColor;
    Engine::Color _currentDimColor;
    int _barsWaited = 0;
    std::optional<CameraBaseZoom::ObjectLerper> _planetLerp;
    std::optional<CameraBaseZoom::ObjectLerper> _sunLerp;
    std::optional<CameraBaseZoom::ObjectLerper> _coreLerp;
    bool _didTap = false;
    float _timer = 0.0f;
    float _orthoStart = 0.0f;
    float _orthoTarget = 0.0f;
    Engine::Vector3 _planetCoreStartScale;
    Engine::Vector3 _planetCoreTargetScale;
    Engine::Ref<PlanetCore> _planetCore;
    Engine::Ref<JamMode::JamModeObjectBase> _currentJamModeObject;
    Engine::Ref<Engine::Transform> _sunTransform;
    Engine::Ref<JamMode::JamModeInstrumentFeedback> _spawnedInstrument;
    PlanetCompleteStates _currentCompleteState = PlanetCompleteStates::ZoomIn;
    AudioSystem::Sampler::Handle _introBeatSampler;
    bool _onPlayIntroBound = false;
    bool _countBarBound = false;
};

}  // namespace Zephyn::GameStates
