#pragma once
// A planet set up as the sun system loads it, for the world and flow fixtures alike: its own ring
// (planet holder and dot holder) beneath the system, the planet moved onto the ring, its data with
// id and data id equal, its core (sphere, halo, model holder), header logo and orbit rhythm.
#include <string>

#include "engine/render/Render.h"
#include "engine/testing/TestWorld.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"
#include "world/PlanetCore.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetHeaderLogo.h"
#include "world/PlanetOrbitAudio.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"

namespace PlanetBuild {

struct RingedPlanet {
    Zephyn::Planet* planet = nullptr;
    Zephyn::OrbitPlanet* ring = nullptr;
    Zephyn::PlanetCore* core = nullptr;
    Engine::MeshRenderer* sphere = nullptr;
    Engine::MeshRenderer* halo = nullptr;
    Zephyn::PlanetHeaderLogo* logo = nullptr;
    Engine::SpriteRenderer* sprite = nullptr;
    Zephyn::PlanetOrbitAudio* rhythm = nullptr;
    Zephyn::PlanetDataObject* data = nullptr;
};

// planet is a bare planet of the puzzle fixture; it ends up at index on a ring of system, which
// does not list it yet (callers add it once its puzzles stand).
inline RingedPlanet PutOnRing(Engine::Testing::TestWorld& world, Zephyn::SunSystem* system,
                              Zephyn::SunSystemDataObject* systemData, Zephyn::Planet* planet, const std::string& id,
                              int index) {
    using Engine::GameObject;
    RingedPlanet p;
    GameObject* ringObject = world.Create("Ring " + id, system->transform());
    p.ring = ringObject->AddComponent<Zephyn::OrbitPlanet>();
    p.ring->planetHolder = world.Create("PlanetHolder", ringObject->transform());
    p.ring->orbitDotHolder = world.Create("Dots", ringObject->transform());
    p.planet = planet;
    p.planet->transform()->SetParent(ringObject->transform(), true);
    p.planet->indexInSunSystem = index;
    p.planet->SetPlanetOrbit(p.ring);

    p.data = Engine::ScriptableObject::CreateInstance<Zephyn::PlanetDataObject>();
    p.data->planetID = id;
    p.data->parentSunSystem = systemData;
    p.planet->planetDataObject = p.data;

    GameObject* coreObject = world.Create("Core", p.planet->transform());
    p.core = coreObject->AddComponent<Zephyn::PlanetCore>();
    GameObject* sphere = world.Create("Sphere", coreObject->transform());
    p.sphere = sphere->AddComponent<Engine::MeshRenderer>();
    p.core->coreGFXObject = sphere;
    GameObject* halo = world.Create("Halo", coreObject->transform());
    p.halo = halo->AddComponent<Engine::MeshRenderer>();
    p.core->attentionObject = halo;
    p.core->modelHolder = world.Create("ModelHolder", coreObject->transform())->transform();
    p.planet->planetCore = p.core;

    GameObject* logoObject = world.Create("Header", p.planet->transform());
    p.logo = logoObject->AddComponent<Zephyn::PlanetHeaderLogo>();
    p.sprite = world.Create("Sprite", logoObject->transform())->AddComponent<Engine::SpriteRenderer>();
    p.logo->spriteRenderer = p.sprite;
    p.logo->planetTransform = p.planet->transform();
    p.planet->planetHeaderLogo = p.logo;

    p.rhythm = p.planet->gameObject()->AddComponent<Zephyn::PlanetOrbitAudio>();
    p.planet->_planetOrbitAudio = p.rhythm;
    return p;
}

}  // namespace PlanetBuild
