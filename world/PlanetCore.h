#pragma once
// The glowing core at the centre of a planet. Here it hosts the 3D model of the planet's jam
// instrument, takes the colour jam mode gives it and switches its blob; its beat, attention pings,
// note pushes and the model's placement each frame come with the rest of the planet's looks.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Zephyn {

class Planet;
namespace JamMode {
class JamModeObjectBase;
class JamModeInstrumentFeedback;
}  // namespace JamMode

class PlanetCore : public Engine::Behaviour {
    ZE_OBJECT(PlanetCore, "Zephyn.PlanetCore", Engine::Behaviour)

public:
    // Authored: the parent of the instrument model, the core's visible sphere and the blob effect's
    // object. Any may be null.
    Engine::Ref<Engine::Transform> modelHolder;
    Engine::Ref<Engine::GameObject> coreGFXObject;
    Engine::Ref<Engine::GameObject> planetCoreBlob;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("modelHolder", modelHolder);
        v("coreGFXObject", coreGFXObject);
        v("planetCoreBlob", planetCoreBlob);
    }

    // At the planet's set-up: remembers the planet and finds the sphere's renderer.
    void Init(Planet* planet);
    // Writes the sphere's "_BaseColor".
    void SetCoreColor(const Engine::Color& color);
    // Hides the sphere and answers the instrument model, made from jamModeObject's template under
    // modelHolder the first time (and registered with the jam handler then). Null, logged, for a
    // missing jam object or template.
    JamMode::JamModeInstrumentFeedback* SpawnJamModeInstrument(JamMode::JamModeObjectBase* jamModeObject);
    // The model made by SpawnJamModeInstrument; null before.
    JamMode::JamModeInstrumentFeedback* SpawnedInstrument() const { return _spawnedInstrument.get(); }
    void SetSpinning(bool state) { _isSpinning = state; }
    // World units by which the model is brought toward the camera.
    void SetModelCoreOffset(float distance) { _offsetTarget = distance; }
    void SetCoreBlobActive(bool state);
    // Back to local position zero, no model offset, the model hidden.
    void ResetCore();

    Planet* ThisPlanet() const { return _thisPlanet.get(); }
    float OffsetTarget() const { return _offsetTarget; }
    float CurrentOffset() const { return _currentOffset; }
    bool IsSpinning() const { return _isSpinning; }
    // The sphere's colour block as last written.
    const Engine::MaterialPropertyBlock& CoreColorBlock() const { return _materialPropertyBlock; }

private:
    Engine::Ref<Planet> _thisPlanet;
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::MaterialPropertyBlock _materialPropertyBlock;
    Engine::Ref<JamMode::JamModeInstrumentFeedback> _spawnedInstrument;
    bool _isSpinning = false;
    float _offsetTarget = 0.0f;
    float _currentOffset = 0.0f;
};

}  // namespace Zephyn
