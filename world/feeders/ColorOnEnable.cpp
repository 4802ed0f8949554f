/*
 * Writes one style colour into a property block on the object's own renderer. OnEnable does the
 * work, going from the game handler to the current planet and its style, while the virtual
 * PropertyId and ColorOf pick the property and the colour. The sun variant overrides just those
 * two, so both share one path. A planet change while the object stays enabled shows only at the
 * next enabling.
 */
#include "world/feeders/ColorOnEnable.h"

#include "engine/content/TypeRegistry.h"
#include "flow/GameHandler.h"
#include "world/Planet.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::GetCoreColorOnEnable)
ZE_REGISTER(Zephyn::GetSunColorOnEnable)

namespace {
const int kBlobColor = Engine::Shader::PropertyToID("_BlobColor");
const int kSunColor = Engine::Shader::PropertyToID("_SunColor");
}  // namespace

int GetCoreColorOnEnable::PropertyId() const { return kBlobColor; }
Engine::Color GetCoreColorOnEnable::ColorOf(const PlanetStyleObject& style) const {
    return style.planetCoreUnlockedColor;
}

int GetSunColorOnEnable::PropertyId() const { return kSunColor; }
Engine::Color GetSunColorOnEnable::ColorOf(const PlanetStyleObject& style) const { return style.sunColor; }

void GetCoreColorOnEnable::Init() {
    // Start and OnEnable both call this, so whichever runs first does the set-up and the other
    // leaves it alone.
    if (_isInit) return;
    _materialPropertyBlock.Clear();
    _renderer = GetComponent<Engine::Renderer>();
    _isInit = true;
}

void GetCoreColorOnEnable::Start() { Init(); }

void GetCoreColorOnEnable::OnEnable() {
    Init();
    const GameHandler* root = GameHandler::UnsafeInstance();
    const Planet* planet = root ? root->CurrentPlanet() : nullptr;
    const PlanetStyleObject* style = planet ? planet->PlanetStyleObject() : nullptr;
    Engine::Renderer* renderer = _renderer.get();
    if (!style || !renderer) return;
    _materialPropertyBlock.SetColor(PropertyId(), ColorOf(*style));
    renderer->SetPropertyBlock(_materialPropertyBlock);
}

}  // namespace Zephyn
