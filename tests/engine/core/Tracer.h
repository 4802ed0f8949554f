/*
 * Each lifecycle override appends the tracer's label or name and the call to the vector behind
 * Trace, so entries of different tracers keep their true order. Update can also destroy one object
 * and instantiate another, which lets a test change the world in the middle of a frame. Reflect
 * exposes the fields to content loading and to copying.
 */
#pragma once
// A behaviour that records its lifecycle calls in one shared trace, for order tests.
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace EngineTests {

// An inline function with a static local gives all source files that include this header the same
// vector.
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

class Tracer : public Engine::Behaviour {
    ZE_OBJECT(Tracer, "Tests.Tracer", Engine::Behaviour)

public:
    std::string label;
    // Destroyed by this tracer's first Update.
    Engine::Ref<Engine::GameObject> destroyInUpdate;
    // Instantiated by this tracer's first Update.
    Engine::Ref<Engine::GameObject> spawnInUpdate;
    Engine::Ref<Engine::Object> other;
    std::vector<Engine::Ref<Engine::Transform>> list;

    // A field left out here could not be set from JSON and would not reach a copy.
    template <class V>
    void Reflect(V& v) {
        Engine::Behaviour::Reflect(v);
        v("label", label);
        v("destroyInUpdate", destroyInUpdate);
        v("spawnInUpdate", spawnInUpdate);
        v("other", other);
        v("list", list);
    }

    std::string Who() const { return label.empty() ? name() : label; }
    void Awake() override { Trace().push_back(Who() + ".Awake"); }
    void OnEnable() override { Trace().push_back(Who() + ".OnEnable"); }
    void Start() override { Trace().push_back(Who() + ".Start"); }
    void Update() override {
        Trace().push_back(Who() + ".Update");
        if (auto* g = destroyInUpdate.get()) {
            Engine::Object::Destroy(g);
            // Cleared so that later Updates do not repeat it.
            destroyInUpdate = nullptr;
        }
        if (auto* g = spawnInUpdate.get()) {
            auto* copy = Engine::Instantiate(g);
            if (auto* t = copy->GetComponent<Tracer>()) {
                // The copy has already woken inside Instantiate, so the new label shows from its
                // Start on. Clearing its spawnInUpdate keeps it from spawning in turn.
                t->label = "spawned";
                t->spawnInUpdate = nullptr;
            }
            spawnInUpdate = nullptr;
        }
    }
    void LateUpdate() override { Trace().push_back(Who() + ".LateUpdate"); }
    void OnDisable() override { Trace().push_back(Who() + ".OnDisable"); }
    void OnDestroy() override { Trace().push_back(Who() + ".OnDestroy"); }
};

}  // namespace EngineTests
