#pragma once
// The save sequence after a jam: the jam is saved and shown as a spinning record with its cover
// and the loop's dots on its back; the player sends it into the record crate, and the game returns
// to planet or sun selection. Its sub-states run on stepped frames, timed by scaled frame time.
#include <optional>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "foundation/statemachine/StateBase.h"
#include "world/CameraBaseZoom.h"
#include "world/CompositionSettings.h"

namespace Zephyn {

class PlanetCore;
namespace AudioSystem {
class AudioEventTrigger;
}
namespace JamMode {
class JamModeObjectBase;
class RecordBox;
class UIRecordBackDrawer;
}  // namespace JamMode

class StateJamModeComplete : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateJamModeComplete, "Zephyn.StateJamModeComplete", Heddlow::StateMachine::StateBase)

public:
    // The sequence runs ShowRecord to AnimateRecordToCrateOut; the first three are never entered.
    enum class States {
        ShowPrompt = 0,
        PromptIdle = 1,
        Return = 2,
        ShowRecord = 3,
        RecordIdle = 4,
        AnimateRecordToCrateHover = 5,
        AnimateRecordToCrate = 6,
        RecordToCrateImpact = 7,
        AnimateRecordToCrateOut = 8
    };

    // Where sun, planet and core go, and how a move's progress is eased.
    struct CompositionSettingsGroup {
        Engine::AnimationCurve animationCurve;
        CompositionSettings sunComposition;
        CompositionSettings planetComposition;
        CompositionSettings coreComposition;

        template <class V>
        void Reflect(V& v) {
            v("animationCurve", animationCurve);
            v("sunComposition", sunComposition);
            v("planetComposition", planetComposition);
            v("coreComposition", coreComposition);
        }
        float GetT(float f) const { return animationCurve.Evaluate(f); }
    };

    // Seconds, authored; the first two belong to the sub-states the sequence never enters.
    float showPromptDuration = 1.0f;
    float returnToJamDuration = 1.0f;
    float showRecordDuration = 1.0f;
    float recordToCrateDuration = 1.0f;
    float recordToAnimateOutDuration = 1.0f;
    // The record: its panel, renderer (front and back materials) and back; the sequence's canvas,
    // the crate and the box inside it. Any may be null.
    Engine::Ref<Engine::RectTransform> saveJamPanel;
    Engine::Ref<Engine::Renderer> recordRenderer;
    Engine::Ref<JamMode::UIRecordBackDrawer> recordBackDrawer;
    Engine::Ref<Engine::GameObject> canvasObject;
    Engine::Ref<Engine::GameObject> recordCrateObject;
    Engine::Ref<JamMode::RecordBox> recordBox;
    CompositionSettingsGroup showPromptSettings;
    CompositionSettingsGroup showCoverSettings;
    CompositionSettingsGroup coverInCrateSettings;
    CompositionSettingsGroup exitSequenceSettings;
    // Curves of interpolation factors: 0 the start value, 1 the target.
    Engine::AnimationCurve rotateRecordCurve;
    Engine::AnimationCurve panelScaleCurve;
    Engine::AnimationCurve coverToCrateCurve;
    Engine::AnimationCurve recordCrateImpactCurve;
    Engine::AnimationCurve recordCrateAnimateOutCurve;
    Engine::Ref<AudioSystem::AudioEventTrigger> savePromptShowTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> savePromptHideTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> recordSpinTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> recordTapTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> recordFlyToCrateTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> recordLandInCrateTrigger;
    // The idle record's wobble: speeds in radians per second, scales in degrees.
    float xSpeed = 1.0f;
    float ySpeed = 1.0f;
    float xScale = 0.0f;
    float yScale = 0.0f;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("showPromptDuration", showPromptDuration);
        v("returnToJamDuration", returnToJamDuration);
        v("showRecordDuration", showRecordDuration);
        v("recordToCrateDuration", recordToCrateDuration);
        v("recordToAnimateOutDuration", recordToAnimateOutDuration);
        v("saveJamPanel", saveJamPanel);
        v("recordRenderer", recordRenderer);
        v("recordBackDrawer", recordBackDrawer);
        v("canvasObject", canvasObject);
        v("recordCrateObject", recordCrateObject);
        v("recordBox", recordBox);
        v("showPromptSettings", showPromptSettings);
        v("showCoverSettings", showCoverSettings);
        v("coverInCrateSettings", coverInCrateSettings);
        v("exitSequenceSettings", exitSequenceSettings);
        v("rotateRecordCurve", rotateRecordCurve);
        v("panelScaleCurve", panelScaleCurve);
        v("coverToCrateCurve", coverToCrateCurve);
        v("recordCrateImpactCurve", recordCrateImpactCurve);
        v("recordCrateAnimateOutCurve", recordCrateAnimateOutCurve);
        v("savePromptShowTrigger", savePromptShowTrigger);
        v("savePromptHideTrigger", savePromptHideTrigger);
        v("recordSpinTrigger", recordSpinTrigger);
        v("recordTapTrigger", recordTapTrigger);
        v("recordFlyToCrateTrigger", recordFlyToCrateTrigger);
        v("recordLandInCrateTrigger", recordLandInCrateTrigger);
        v("xSpeed", xSpeed);
        v("ySpeed", ySpeed);
        v("xScale", xScale);
        v("yScale", yScale);
    }

    void OnEnterState() override;
    void OnExitState() override;
    // Throws ArgumentOutOfRangeException for a current sub-state that is no sub-state.
    void OnStateUpdate(float stateTime) override;

    // Enters a sub-state and restarts its timer. Throws ArgumentOutOfRangeException ("newState")
    // above AnimateRecordToCrateOut.
    void SetState(States newState);
    // Back to the place the jam handler remembers. Throws ArgumentOutOfRangeException for a place
    // that is none.
    void Exit();
    // The first entry remembers where the panel and the crate stand; later entries put them back.
    void Init();
    void ResetObjects();

    States CurrentSubState() const { return _currentState; }
    float Timer() const { return _timer; }
    bool SkipBackIdle() const { return _skipBackIdle; }

private:
    void EnterSubState();
    void UpdateSubState();
    bool LeavesIdle() const;

    Engine::Ref<PlanetCore> _currentCore;
    Engine::Ref<JamMode::JamModeObjectBase> _jamObject;
    Engine::Ref<Engine::Transform> _sunTransform;
    Engine::Ref<Engine::Transform> _planetTransform;
    Engine::Ref<Engine::Transform> _coreTransform;
    // Made when a sub-state starts moving their objects.
    std::optional<CameraBaseZoom::ObjectLerper> _sunLerp;
    std::optional<CameraBaseZoom::ObjectLerper> _planetLerp;
    std::optional<CameraBaseZoom::ObjectLerper> _coreLerp;
    CompositionSettingsGroup _initialSettings;
    Engine::MaterialPropertyBlock _materialPropertyFront;
    Engine::MaterialPropertyBlock _materialPropertyBack;
    Engine::Vector2 _saveJamStartPosition;
    Engine::Vector2 _saveRectInitialSize;
    Engine::Vector2 _savePanelInitialScale;
    Engine::Vector3 _panelInitialPosition;
    Engine::Vector3 _panelTargetPosition;
    Engine::Vector3 _panelStartRotation;
    Engine::Vector3 _panelTargetRotation;
    Engine::Vector3 _panelInitialScale;
    Engine::Vector3 _panelTargetScale;
    Engine::Vector3 _crateStartRotation;
    Engine::Vector3 _crateTargetRotation;
    Engine::Vector3 _crateStartPosition;
    Engine::Vector3 _crateTargetPosition;
    Engine::Ref<Engine::Transform> _initialSavePanelParent;
    Engine::Vector3 _initialRecordCrateObjectScale;
    Engine::Quaternion _initialRecordCrateRotation;
    Engine::Vector3 _initialRecordCratePosition;
    States _currentState = States::ShowRecord;
    float _timer = 0.0f;
    bool _initialized = false;
    bool _skipBackIdle = false;
};

}  // namespace Zephyn
