#include "world/PlanetCore.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeInstrumentFeedback.h"
#include "jam/JamModeObjectBase.h"
#include "world/Planet.h"

using namespace Engine;
using Zephyn::JamMode::JamModeHandler;
using Zephyn::JamMode::JamModeInstrumentFeedback;
using Zephyn::JamMode::JamModeObjectBase;

namespace Zephyn {

ZE_REGISTER(Zephyn::PlanetCore)

void PlanetCore::Init(Planet* planet) {
    _thisPlanet = planet;
    if (GameObject* sphere = coreGFXObject.get()) _renderer = sphere->GetComponent<Renderer>();
}

void PlanetCore::SetCoreColor(const Color& color) {
    _materialPropertyBlock.SetColor("_BaseColor", color);
    if (Renderer* renderer = _renderer.get()) renderer->SetPropertyBlock(_materialPropertyBlock);
}

JamModeInstrumentFeedback* PlanetCore::SpawnJamModeInstrument(JamModeObjectBase* jamModeObject) {
    if (GameObject* sphere = coreGFXObject.get()) sphere->SetActive(false);
    if (JamModeInstrumentFeedback* spawned = _spawnedInstrument.get()) return spawned;
    _offsetTarget = 0.0f;
    _currentOffset = 0.0f;
    if (!jamModeObject) {
        Debug::Log("jammode object is null");
        return nullptr;
    }
    JamModeInstrumentFeedback* model = jamModeObject->instrumentModel.get();
    if (!model) {
        Debug::Log("jammode instrument object is null");
        return nullptr;
    }
    Transform* holder = modelHolder.get() ? modelHolder.get() : transform();
    JamModeInstrumentFeedback* copy = Instantiate(model, holder);
    if (!copy) return nullptr;
    if (JamModeHandler* handler = JamModeHandler::Instance()) handler->RegisterJamModel(copy);
    _spawnedInstrument = copy;
    copy->Init();
    return copy;
}

void PlanetCore::SetCoreBlobActive(bool state) {
    if (GameObject* blob = planetCoreBlob.get()) blob->SetActive(state);
}

void PlanetCore::ResetCore() {
    transform()->SetLocalPosition(Vector3::zero);
    _offsetTarget = 0.0f;
    if (JamModeInstrumentFeedback* model = _spawnedInstrument.get()) model->SetHidden(true);
}

}  // namespace Zephyn
