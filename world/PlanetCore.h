#pragma once
// A planet's glowing core. It shows whether the planet is unlocked (bright) or locked (dark), beats
// on the half notes of the planet's music (or on a slow beat of its own when no planet is in
// focus) and flashes the planet's ring with it, pings with a growing halo while the planet wants
// attention, wobbles its blob toward every note played in jam mode, and hosts the model of the
// planet's jam instrument once the planet is completed.
#include <cstdint>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisualEffect.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {

class Planet;
namespace JamMode {
class JamModeInstrumentFeedback;
class JamModeObjectBase;
}  // namespace JamMode

class PlanetCore : public Engine::Behaviour {
    ZE_OBJECT(PlanetCore, "Zephyn.PlanetCore", Engine::Behaviour)

public:
    // Authored parts; each can be null in unfinished content, which skips what needs it.
    Engine::Ref<Engine::Transform> modelHolder;
    Engine::Ref<Engine::GameObject> coreGFXObject;
    Engine::Ref<Engine::GameObject> attentionObject;
    Engine::Ref<Engine::GameObject> planetCoreBlob;
    // Exposed properties "PushDirection" (Vector3) and "Pulse" (float).
    Engine::Ref<Engine::VisualEffect> blobEffect;
    // Exposed property "Color1" (Vector4).
    Engine::Ref<Engine::VisualEffect> instrumentRevealSplash;
    // Seconds a note push keeps the blob's "Pulse" at 1.
    float blobPushDuration = 0.1f;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("modelHolder", modelHolder);
        v("coreGFXObject", coreGFXObject);
        v("attentionObject", attentionObject);
        v("planetCoreBlob", planetCoreBlob);
        v("blobEffect", blobEffect);
        v("instrumentRevealSplash", instrumentRevealSplash);
        v("blobPushDuration", blobPushDuration);
    }

    // The shader property id of "_BaseColor".
    static int BaseColorID();

    // Once, at the planet's set-up: colours from the planet's style, locked at once.
    void Init(Planet* planet);
    // Unlocked (bright) or locked (dark); fades over 2 s unless instant.
    void SetUnlocked(bool state, bool instant);
    void SetCoreColor(const Engine::Color& color);
    // The beat: on the metronome's half notes while a planet is in focus, else on a beat of its own.
    void SetIsPulsing(bool state);
    // One beat: the core kicks to 1.5 and the ring flashes in the sun colour, both over an eighth.
    void Pulse();
    // The attention ping; playSound plays the planet's pulse sound.
    void Ping(bool playSound);
    // While set the core pings every 3 s of game time.
    void SetNeedAttention(bool state) { _needAttention = state; }
    // A note push toward a screen-space direction; at most one per sixteenth note.
    void SoundEmit(const Engine::Vector3& screenSpaceDirection);
    // The planet's jam instrument model, spawned once inside the core; null (logged) without a jam
    // object or model.
    JamMode::JamModeInstrumentFeedback* SpawnJamModeInstrument(JamMode::JamModeObjectBase* jamModeObject);
    JamMode::JamModeInstrumentFeedback* SpawnedInstrument() const;
    void SetSpinning(bool state) { _isSpinning = state; }
    // World units by which the model comes toward the camera, approached at 1 unit per second.
    void SetModelCoreOffset(float distance) { _offsetTarget = distance; }
    void ResetInstrumentRotation();
    void Bump();
    void DoSplash();
    void SetCoreBlobActive(bool state);
    void ResetCore();

    const Engine::Color& ActiveColor() const { return _activeColor; }
    const Engine::Color& InActiveColor() const { return _inActiveColor; }
    // The sphere's "_BaseColor" as last written.
    Engine::Color CurrentColor() const { return _materialPropertyBlock.GetColor(BaseColorID()); }
    bool IsBeating() const { return _isBeating; }
    bool NeedAttention() const { return _needAttention; }
    float AttentionTimer() const { return _attentionTimer; }
    bool IsSpinning() const { return _isSpinning; }
    float OffsetTarget() const { return _offsetTarget; }
    float CurrentOffset() const { return _currentOffset; }

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    Heddlow::Utilities::Ticker::Tracker& PingTick();
    // One step of the core's own beat; a step of an older chain ends that chain.
    void CustomBeat(uint64_t generation, float rate);
    void DropBeat();
    Engine::Camera* GameCamera() const;
    void ApplyCoreBlock();

    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::MaterialPropertyBlock _materialPropertyBlock;
    Engine::Ref<Engine::Renderer> _attentionRenderer;
    Engine::MaterialPropertyBlock _attentionMaterialBlock;
    Engine::Color _activeColor{1, 1, 1, 1};
    Engine::Color _inActiveColor{0.2f, 0.2f, 0.2f, 1};
    bool _needAttention = false;
    float _attentionTimer = 0.0f;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _pingTick;
    bool _isBeating = false;
    Engine::Action<> _onCustomTick;
    // Raised each time the own beat is dropped, so a step already scheduled finds itself stale.
    uint64_t _customBeatGeneration = 0;
    Engine::Ref<Planet> _thisPlanet;
    Engine::Ref<JamMode::JamModeInstrumentFeedback> _spawnedInstrument;
    bool _isSpinning = false;
    float _offsetTarget = 0.0f;
    float _currentOffset = 0.0f;
    // Far in the past, so the first push is always taken.
    float _lastEmit = -1.0e9f;
};

}  // namespace Zephyn
