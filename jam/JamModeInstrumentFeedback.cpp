#include "jam/JamModeInstrumentFeedback.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "flow/GameHandler.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeObjectBase.h"
#include "world/Planet.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeInstrumentFeedback)

int JamModeInstrumentFeedback::BaseColor() {
    static const int id = Engine::Shader::PropertyToID("_BaseColor");
    return id;
}

void JamModeInstrumentFeedback::Init() {
    _materialProperty = Engine::MaterialPropertyBlock();
    _initialRotation = transform()->localRotation();
    Engine::GameObject* active = instrumentActive.get();
    if (!active) return;
    Engine::GameObject* hidden = Engine::Instantiate(active, transform());
    _instrumentHidden = hidden;
    // The hidden look sits just off the core's unlocked colour, a shade toward the sun's.
    Engine::Color tint(1.0f, 1.0f, 1.0f, 1.0f);
    const GameHandler* root = GameHandler::UnsafeInstance();
    const Planet* planet = root ? root->CurrentPlanet() : nullptr;
    if (const PlanetStyleObject* style = planet ? planet->PlanetStyleObject() : nullptr) {
        const Engine::Color u = style->planetCoreUnlockedColor;
        tint = u + (style->sunColor - u) * 0.00125f;
    }
    for (Engine::Renderer* renderer : hidden->GetComponentsInChildren<Engine::Renderer>(true)) {
        const size_t slots = renderer->sharedMaterials.size();
        renderer->sharedMaterials.assign(slots, hiddenMaterial);
        _materialProperty.SetColor(BaseColor(), tint);
        renderer->SetPropertyBlock(_materialProperty);
    }
}

void JamModeInstrumentFeedback::Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObjectBase) {
    _jamModeHandler = jamModeHandler;
    _jamModeObjectBase = jamModeObjectBase;
}

void JamModeInstrumentFeedback::Disable() {}

void JamModeInstrumentFeedback::HandleNote(const Recorder::Event& noteEvent, JamModeObjectBase* jamModeObjectBase) {
    _lastNote = noteEvent;
    _lastNoteObject = jamModeObjectBase;
}

void JamModeInstrumentFeedback::SetHidden(bool state) {
    if (Engine::GameObject* hidden = _instrumentHidden.get()) hidden->SetActive(state);
    if (Engine::GameObject* active = instrumentActive.get()) active->SetActive(!state);
}

}  // namespace Zephyn::JamMode
