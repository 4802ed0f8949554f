/*
 * Keeps a planet's core coloured, beating, pinging and placed; Init comes first, as it fetches the
 * renderers and colours the rest works with. Colours go into a property block that is then handed
 * to the renderer, and the block doubles as the record of the present colour. Beats reach Pulse
 * either from the metronome or from a chain that reschedules itself. Ticker callbacks hold an
 * Engine::Ref and look their object up again on each run, so one that has gone is skipped. Update
 * times the attention pings, and LateUpdate places halo and model against the camera.
 */
#include "world/PlanetCore.h"

#include <cmath>
#include <memory>

#include "audio/AudioEventTrigger.h"
#include "audio/Metronome.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "flow/GameHandler.h"
#include "foundation/utilities/Easing.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeInstrumentFeedback.h"
#include "jam/JamModeObjectBase.h"
#include "world/CameraController.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetStyleObject.h"
#include "world/SunSystem.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PlanetCore)

using AudioSystem::Metronome;
using Engine::Color;
using Engine::Quaternion;
using Engine::Vector3;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;
using JamMode::JamModeInstrumentFeedback;

namespace {

// The current sun system's sun colour; white without one.
Color DefaultSunColor() {
    const GameHandler* root = GameHandler::UnsafeInstance();
    const SunSystem* system = root ? root->CurrentSunSystem() : nullptr;
    const SunSystemDataObject* data = system ? system->sunSystemData.get() : nullptr;
    return data ? data->defaultSunColor : Color(1.0f, 1.0f, 1.0f, 1.0f);
}

const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

}  // namespace

int PlanetCore::BaseColorID() {
    static const int id = Engine::Shader::PropertyToID("_BaseColor");
    return id;
}

// Built on first use. Pings share this one tracker, which lets a new ping stop the tween of the
// one before.
Ticker::Tracker& PlanetCore::PingTick() {
    if (!_pingTick) _pingTick.emplace("PlanetCore ping");
    return *_pingTick;
}

// The camera stored by Init wins; while that is null, the controller is asked again on each call,
// so a controller that appears after Init still serves.
Engine::Camera* PlanetCore::GameCamera() const {
    if (Engine::Camera* own = _camera.get()) return own;
    const CameraController* controller = CameraController::Instance();
    return controller ? controller->Camera() : nullptr;
}

JamModeInstrumentFeedback* PlanetCore::SpawnedInstrument() const { return _spawnedInstrument.get(); }

// A change to the block shows only once the block is handed over again. Without a renderer the
// block still keeps the colour, so CurrentColor goes on answering.
void PlanetCore::ApplyCoreBlock() {
    if (Engine::Renderer* renderer = _renderer.get()) renderer->SetPropertyBlock(_materialPropertyBlock);
}

// ---- colours ----------------------------------------------------------------------------------

void PlanetCore::Init(Planet* planet) {
    _thisPlanet = planet;
    if (Engine::GameObject* sphere = coreGFXObject.get()) _renderer = sphere->GetComponent<Engine::Renderer>();
    if (Engine::GameObject* halo = attentionObject.get()) _attentionRenderer = halo->GetComponent<Engine::Renderer>();
    _materialPropertyBlock = Engine::MaterialPropertyBlock();
    _attentionMaterialBlock = Engine::MaterialPropertyBlock();
    // Without a planet or style the active colour stays as it was, white by default, which gives
    // an inactive grey of 1 - 0.8 = 0.2.
    if (const PlanetStyleObject* style = planet ? planet->PlanetStyleObject() : nullptr)
        _activeColor = style->planetCoreUnlockedColor;
    // Not clamped: a grey core goes below black, and the shader takes it as it is.
    _inActiveColor = Color(_activeColor.r - 0.8f, _activeColor.g - 0.8f, _activeColor.b - 0.8f, _activeColor.a);
    // Comes after the renderer and both colours are set, as it uses all three. It also puts a
    // first colour into the fresh block, from which later fades start.
    SetUnlocked(false, true);
    // At zero scale the halo can't be seen until the first Ping grows it.
    if (Engine::GameObject* halo = attentionObject.get()) halo->transform()->SetLocalScale(Vector3::zero);
    if (const CameraController* controller = CameraController::Instance()) _camera = controller->Camera();
}

void PlanetCore::SetUnlocked(bool state, bool instant) {
    const Color target = state ? _activeColor : _inActiveColor;
    if (instant) {
        SetCoreColor(target);
        return;
    }
    // Read once before the tween, because each step overwrites the block's colour. Starting from
    // the present colour also keeps a change in mid-fade from jumping.
    const Color from = CurrentColor();
    Engine::Ref<PlanetCore> self(this);
    Ticker::Tween(2.0f, [self, from, target](float t) {
        if (PlanetCore* core = self.get()) core->SetCoreColor(Color::LerpUnclamped(from, target, t));
    });
}

void PlanetCore::SetCoreColor(const Color& color) {
    _materialPropertyBlock.SetColor(BaseColorID(), color);
    ApplyCoreBlock();
}

// ---- beat -------------------------------------------------------------------------------------

void PlanetCore::DropBeat() {
    // Pulse is taken off both sources, so nobody has to remember which one was in use. A step of
    // the own beat that is already scheduled can't be recalled; raising the generation makes it
    // stale instead.
    if (Metronome* clock = Metronome::Instance()) clock->OnTick2.Remove(this, &PlanetCore::Pulse);
    _onCustomTick.Remove(this, &PlanetCore::Pulse);
    ++_customBeatGeneration;
}

void PlanetCore::SetIsPulsing(bool state) {
    // A repeated call must not subscribe Pulse twice. It also means that the source is chosen only
    // when the beat is switched on: a change of planet in focus takes effect after the next off
    // and on.
    if (state == _isBeating) return;
    DropBeat();
    // Set before CustomBeat is called below, which returns at once while this is false.
    _isBeating = state;
    if (!state) return;
    const GameHandler* root = GameHandler::UnsafeInstance();
    if (root && root->CurrentPlanet()) {
        if (Metronome* clock = Metronome::Instance()) clock->OnTick2.Add(this, &PlanetCore::Pulse);
        return;
    }
    _onCustomTick.Add(this, &PlanetCore::Pulse);
    // The first beat comes at once, then one every 0.5 to 1 s. The interval is drawn anew at each
    // switch-on and kept for the whole chain, so cores switched on together don't beat in step.
    CustomBeat(_customBeatGeneration, Engine::Random::Range(0.5f, 1.0f));
}

void PlanetCore::CustomBeat(uint64_t generation, float rate) {
    // A chain from before the beat was last dropped ends here, even if the core beats again by now:
    // otherwise a quick off and on would leave two chains pulsing.
    if (generation != _customBeatGeneration || !_isBeating) return;
    _onCustomTick.Invoke();
    Engine::Ref<PlanetCore> self(this);
    Ticker::DelayedAction(rate, [self, generation, rate] {
        if (PlanetCore* core = self.get()) core->CustomBeat(generation, rate);
    });
}

void PlanetCore::Pulse() {
    const Metronome* clock = Metronome::Instance();
    // Without a metronome the length is 0, which leaves the tween no time to spread over.
    const float length = clock ? float(clock->GetLength(Metronome::TickRate::Sub8)) : 0.0f;
    const Color sun = DefaultSunColor();
    Engine::Ref<PlanetCore> self(this);
    Ticker::Tween(length, [self, sun](float t) {
        PlanetCore* core = self.get();
        if (!core) return;
        // Halfway, k = 0.5 gives a scale of 1.25 and a ring colour midway between sun and white;
        // at the end the scale is 1 and the ring white.
        const float k = Engine::Mathf::Clamp01(t);
        const float s = Engine::Mathf::Lerp(1.5f, 1.0f, k);
        core->transform()->SetLocalScale(Vector3(s, s, s));
        const Planet* planet = core->_thisPlanet.get();
        if (OrbitPlanet* ring = planet ? planet->OrbitPlanet() : nullptr) ring->SetOrbitColor(Color::Lerp(sun, kWhite, k));
    });
}

void PlanetCore::OnDisable() {
    DropBeat();
    // Cleared along with the beat, or a later SetIsPulsing(true) would be taken for no change.
    // Enabling the core again doesn't restart the beat by itself.
    _isBeating = false;
}

// ---- attention --------------------------------------------------------------------------------

void PlanetCore::Ping(bool playSound) {
    transform()->SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
    Planet* planet = _thisPlanet.get();
    if (playSound) {
        const PlanetDataObject* data = planet ? planet->planetDataObject.get() : nullptr;
        if (AudioSystem::AudioEventTrigger* sound = data ? data->pulseSound.get() : nullptr) sound->OnPlay(gameObject());
    }
    const GameHandler* root = GameHandler::UnsafeInstance();
    if (SunSystem* system = root ? root->CurrentSunSystem() : nullptr) system->PingPlanet(planet, 2.0f);
    const Color c = DefaultSunColor();
    // Only alpha drops, by a full 1: an opaque sun colour ends at 1 - 1 = 0, so the halo has faded
    // out when it is largest.
    const Color faded(c.r, c.g, c.b, c.a - 1.0f);
    // The old tween has to end first, or two tweens would write the same halo scale and colour.
    PingTick().Stop(false);
    Engine::Ref<PlanetCore> self(this);
    PingTick().Tween(0.85f, &Easing::SineEaseOut, [self, c, faded](float t) {
        PlanetCore* core = self.get();
        if (!core) return;
        if (Engine::GameObject* halo = core->attentionObject.get()) {
            // At t = 0.5 the halo is at scale 3 with half of its fade done.
            const float s = Engine::Mathf::LerpUnclamped(1.0f, 5.0f, t);
            halo->transform()->SetLocalScale(Vector3(s, s, s));
        }
        core->_attentionMaterialBlock.SetColor(BaseColorID(), Color::LerpUnclamped(c, faded, t));
        if (Engine::Renderer* renderer = core->_attentionRenderer.get()) renderer->SetPropertyBlock(core->_attentionMaterialBlock);
    });
}

void PlanetCore::Update() {
    if (!_needAttention) return;
    // The timer starts at 0, so the first ping comes in the first update that has a positive delta
    // time. It runs only while attention is wanted: if the flag drops with 1.2 s left, those 1.2 s
    // are still to wait when it is set again.
    _attentionTimer -= Engine::Time::deltaTime();
    if (_attentionTimer >= 0.0f) return;
    _attentionTimer = 3.0f;
    Ping(true);
}

// ---- placement --------------------------------------------------------------------------------

void PlanetCore::LateUpdate() {
    const Engine::Camera* camera = GameCamera();
    // Without a camera there is no direction to place things along, so spin and offset stand still
    // too.
    if (!camera) return;
    const float dt = Engine::Time::deltaTime();
    JamModeInstrumentFeedback* model = _spawnedInstrument.get();
    // 20 degrees per second about the model's own up axis, a full turn in 18 s.
    if (model && _isSpinning) model->transform()->Rotate(Vector3::up, 20.0f * dt, Engine::Space::Self);
    // Moves by at most dt and stops on the target: from 0 to 1.5 takes 1.5 s.
    _currentOffset = Engine::Mathf::MoveTowards(_currentOffset, _offsetTarget, dt);
    const Vector3 forward = camera->transform()->forward();
    const Vector3 center = transform()->position();
    // One unit along the camera's view direction, which puts the halo behind the core; the model
    // below goes the opposite way, toward the camera.
    if (Engine::GameObject* halo = attentionObject.get()) halo->transform()->SetPosition(center + forward);
    if (Engine::Transform* holder = modelHolder.get()) {
        holder->SetPosition(center - forward * _currentOffset);
        const float t = Engine::Time::time();
        // A slow sway around a 45 degree tilt, 5 degrees either way on x and z. The periods are
        // about 25 s and 42 s, so the two swings keep shifting against each other.
        holder->SetLocalRotation(Quaternion::Euler(45.0f + 5.0f * std::sin(0.25f * t), 0.0f, 5.0f * std::sin(0.15f * t)));
    }
}

// ---- jam mode ---------------------------------------------------------------------------------

void PlanetCore::SoundEmit(const Vector3& screenSpaceDirection) {
    const Metronome* clock = Metronome::Instance();
    // At 120 beats per minute a sixteenth lasts 0.125 s. Without a metronome it is 0 and no push
    // is held back.
    const float sixteenth = clock ? float(clock->GetLength(Metronome::TickRate::Sub16)) : 0.0f;
    const float now = Engine::Time::time();
    if (now - _lastEmit < sixteenth) return;
    _lastEmit = now;
    Engine::VisualEffect* blob = blobEffect.get();
    if (!blob) return;
    blob->SetVector3("PushDirection", screenSpaceDirection);
    blob->SetFloat("Pulse", 1.0f);
    Engine::Ref<Engine::VisualEffect> effect(blob);
    Ticker::DelayedAction(blobPushDuration, [effect] {
        if (Engine::VisualEffect* e = effect.get()) e->SetFloat("Pulse", 0.0f);
    });
}

JamModeInstrumentFeedback* PlanetCore::SpawnJamModeInstrument(JamMode::JamModeObjectBase* jamModeObject) {
    // Hidden before the checks, so the sphere goes even when no instrument can be spawned.
    if (Engine::GameObject* sphere = coreGFXObject.get()) sphere->SetActive(false);
    // A later call gets the first copy, whatever jam object it passes. After a failed spawn this
    // is still null, so another call can try again.
    if (JamModeInstrumentFeedback* spawned = _spawnedInstrument.get()) return spawned;
    _offsetTarget = 0.0f;
    // The current offset is reset with its target, so the new model starts at the core's centre
    // instead of gliding in from an old offset.
    _currentOffset = 0.0f;
    if (!jamModeObject) {
        Engine::Debug::Log("jammode object is null");
        return nullptr;
    }
    JamModeInstrumentFeedback* model = jamModeObject->instrumentModel.get();
    if (!model) {
        Engine::Debug::Log("jammode instrument object is null");
        return nullptr;
    }
    Engine::Transform* holder = modelHolder.get() ? modelHolder.get() : transform();
    JamModeInstrumentFeedback* copy = Engine::Instantiate(model, holder);
    if (!copy) return nullptr;
    if (JamMode::JamModeHandler* handler = JamMode::JamModeHandler::Instance()) handler->RegisterJamModel(copy);
    // Stored before Init runs, so SpawnedInstrument already returns the copy during it.
    _spawnedInstrument = copy;
    copy->Init();
    return copy;
}

void PlanetCore::ResetInstrumentRotation() {
    // Stopped first, or LateUpdate would turn the model between the tween's steps. Spinning
    // switched on again within the 0.75 s is overwritten by each step.
    _isSpinning = false;
    JamModeInstrumentFeedback* model = _spawnedInstrument.get();
    if (!model) return;
    const Quaternion from = model->transform()->localRotation();
    const Quaternion to = model->InitialRotation();
    Engine::Ref<JamModeInstrumentFeedback> target(model);
    Ticker::Tween(0.75f, &Easing::SineEaseOut, [target, from, to](float t) {
        if (JamModeInstrumentFeedback* m = target.get()) m->transform()->SetLocalRotation(Quaternion::Lerp(from, to, t));
    });
}

void PlanetCore::Bump() {
    if (Engine::GameObject* sphere = coreGFXObject.get()) {
        const Vector3 base = sphere->transform()->localScale();
        Engine::Ref<Engine::GameObject> target(sphere);
        Ticker::Tween(0.5f, [target, base](float t) {
            // Scales relative to the size at the call: a base of 0.8 jumps to 1.0 and settles back
            // to 0.8. The holder below does the same but takes longer, 0.85 s.
            if (Engine::GameObject* s = target.get()) s->transform()->SetLocalScale(base * Engine::Mathf::Lerp(1.25f, 1.0f, t));
        });
    }
    if (Engine::Transform* holder = modelHolder.get()) {
        const Vector3 base = holder->localScale();
        Engine::Ref<Engine::Transform> target(holder);
        Ticker::Tween(0.85f, &Easing::SineEaseInOut, [target, base](float t) {
            if (Engine::Transform* h = target.get()) h->SetLocalScale(base * Engine::Mathf::Lerp(1.25f, 1.0f, t));
        });
    }
}

void PlanetCore::DoSplash() {
    const GameHandler* root = GameHandler::UnsafeInstance();
    const Planet* current = root ? root->CurrentPlanet() : nullptr;
    const PlanetStyleObject* style = current ? current->PlanetStyleObject() : nullptr;
    if (Engine::VisualEffect* splash = instrumentRevealSplash.get()) {
        // The colour comes from the planet in focus, which need not be this core's own. Without a
        // style the splash plays in the colour it already has.
        if (style) splash->SetVector4("Color1", static_cast<Engine::Vector4>(style->planetCoreUnlockedColor));
        splash->Play();
    }
    Engine::Ref<PlanetCore> self(this);
    // The first update bursts at once; later ones every 0.1 s of game time, sweeping a full turn.
    auto lastBurst = std::make_shared<float>(Engine::Mathf::NegativeInfinity);
    Ticker::Tween(
        1.5f,
        [self, lastBurst](float t) {
            PlanetCore* core = self.get();
            if (!core) return;
            const float now = Engine::Time::time();
            if (now - *lastBurst <= 0.1f) return;
            *lastBurst = now;
            Engine::VisualEffect* blob = core->blobEffect.get();
            if (!blob) return;
            // The angle runs from 360 down to 0 degrees as t goes from 0 to 1; at t = 0.25 it is
            // 270.
            blob->SetVector3("PushDirection", Quaternion::AngleAxis((1.0f - t) * 360.0f, Vector3::forward) * Vector3::up);
            blob->SetFloat("Pulse", 1.0f);
        },
        [self] {
            // The last burst can fall right at the end of the sweep, so it gets its 0.1 s before
            // the pulse drops to 0.
            Ticker::DelayedAction(0.1f, [self] {
                PlanetCore* core = self.get();
                if (Engine::VisualEffect* blob = core ? core->blobEffect.get() : nullptr) blob->SetFloat("Pulse", 0.0f);
            });
        });
}

void PlanetCore::SetCoreBlobActive(bool state) {
    if (Engine::GameObject* blob = planetCoreBlob.get()) blob->SetActive(state);
}

void PlanetCore::ResetCore() {
    transform()->SetLocalPosition(Vector3::zero);
    // Only the target is reset, so LateUpdate glides the model back. The instrument is hidden, not
    // destroyed, and SpawnJamModeInstrument still returns it.
    _offsetTarget = 0.0f;
    if (JamModeInstrumentFeedback* model = _spawnedInstrument.get()) model->SetHidden(true);
}

}  // namespace Zephyn
