/*
 * Keeps the listed materials supplied with the planet's world-to-local and local-to-world
 * matrices. Start saves the matrices the materials came with, LateUpdate overwrites them while a
 * planet is set, and OnDestroy puts the saved ones back by list position. The list must therefore
 * keep its order from Start to OnDestroy.
 */
#include "world/feeders/MatMatrix.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::MatMatrix)

namespace {
const char* const kWorldToPlanet = "_worldToPlanet";
const char* const kPlanetToWorld = "_planetToWorld";
}  // namespace

void MatMatrix::Start() {
    _initialWorldToPlanetValues.clear();
    for (const auto& ref : materials) {
        MatrixValues values;
        if (const Engine::Material* material = ref.get()) {
            values.worldToPlanet = material->GetMatrix(kWorldToPlanet);
            values.planetToWorld = material->GetMatrix(kPlanetToWorld);
        }
        // Null entries get a record too, so that positions match: for A, null, B the values of B
        // sit at index 2.
        _initialWorldToPlanetValues.push_back(values);
    }
}

void MatMatrix::LateUpdate() {
    const Engine::GameObject* target = planet.get();
    if (!target) return;
    _worldToPlanet = target->transform()->worldToLocalMatrix();
    _planetToWorld = target->transform()->localToWorldMatrix();
    for (const auto& ref : materials)
        if (Engine::Material* material = ref.get()) {
            material->SetMatrix(kWorldToPlanet, _worldToPlanet);
            material->SetMatrix(kPlanetToWorld, _planetToWorld);
        }
}

void MatMatrix::OnDestroy() {
    // The second bound covers materials added after Start, or Start never having run; those keep
    // the matrices they have.
    for (size_t i = 0; i < materials.size() && i < _initialWorldToPlanetValues.size(); ++i)
        if (Engine::Material* material = materials[i].get()) {
            material->SetMatrix(kWorldToPlanet, _initialWorldToPlanetValues[i].worldToPlanet);
            material->SetMatrix(kPlanetToWorld, _initialWorldToPlanetValues[i].planetToWorld);
        }
}

}  // namespace Zephyn
