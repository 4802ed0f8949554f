/*
 * Keeps the process-wide list of scenes and answers lookups by handle, name or role. The registry
 * owns the scene records, and a record owns its root objects, so removing a record destroys
 * whatever roots it still holds. Scene handles carry just a number that is looked up again on use.
 * The persistent and active scenes are plain pointers into the same list, made on first request
 * and cleared when their record goes.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Engine {
namespace {
struct SceneRegistry {
    std::vector<std::unique_ptr<SceneData>> scenes;
    // Counts up from 1 and is not rewound by ResetAll, so a default Scene (handle 0) or one from
    // before a reset matches no record.
    int nextHandle = 1;
    SceneData* persistent = nullptr;
    SceneData* active = nullptr;
};
SceneRegistry& R() {
    static SceneRegistry r;
    return r;
}
}  // namespace

SceneData::SceneData(int handle, std::string name, SceneKind kind)
    : handle(handle), name(std::move(name)), kind(kind) {}

// Destroys the objects in the destructor body, while the other members still exist; left to member
// order, ids would be gone before roots.
SceneData::~SceneData() { roots.clear(); }

void SceneData::AddRoot(std::unique_ptr<GameObject> root) {
    GameObject* raw = root.get();
    raw->_parent = nullptr;
    // The lambda takes itself as a parameter so that it can recurse; every descendant must point
    // at this scene, not just the root.
    auto set = [this](auto&& self, GameObject* g) -> void {
        g->_scene = this;
        for (auto& c : g->_children) self(self, c.get());
    };
    set(set, raw);
    roots.push_back(std::move(root));
}

// Hands ownership to the caller and keeps the order of the remaining roots. Null means the object
// is not a root here, and nothing changes.
std::unique_ptr<GameObject> SceneData::TakeRoot(GameObject* root) {
    for (auto it = roots.begin(); it != roots.end(); ++it)
        if (it->get() == root) {
            auto holder = std::move(*it);
            roots.erase(it);
            return holder;
        }
    return nullptr;
}

int SceneData::IndexOfRoot(const GameObject* root) const {
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == root) return static_cast<int>(i);
    return -1;
}

SceneData* Scene::data() const { return Scenes::Find(handle); }
bool Scene::IsValid() const { return data() != nullptr; }
bool Scene::isLoaded() const {
    SceneData* d = data();
    return d && d->isLoaded;
}
std::string Scene::name() const {
    SceneData* d = data();
    return d ? d->name : std::string();
}
std::string Scene::path() const {
    SceneData* d = data();
    return d ? d->path : std::string();
}
int Scene::buildIndex() const {
    SceneData* d = data();
    return d ? d->buildIndex : -1;
}
int Scene::rootCount() const {
    SceneData* d = data();
    return d ? static_cast<int>(d->roots.size()) : 0;
}
// Skips roots that are no longer alive but not yet freed, so the result can be shorter than
// rootCount().
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (SceneData* d = data())
        for (auto& r : d->roots)
            if (r->IsAlive()) out.push_back(r.get());
    return out;
}

SceneData* Scenes::Create(std::string name, SceneKind kind) {
    SceneRegistry& r = R();
    // Records are held by pointer, so a SceneData* stays good when the vector grows.
    r.scenes.push_back(std::make_unique<SceneData>(r.nextHandle++, std::move(name), kind));
    return r.scenes.back().get();
}

SceneData* Scenes::Find(int handle) {
    for (auto& s : R().scenes)
        if (s->handle == handle) return s.get();
    return nullptr;
}

SceneData* Scenes::FindLoaded(const std::string& name) {
    for (auto& s : R().scenes)
        if (s->kind == SceneKind::Normal && s->isLoaded && s->name == name) return s.get();
    return nullptr;
}

std::vector<SceneData*> Scenes::All() {
    std::vector<SceneData*> out;
    for (auto& s : R().scenes) out.push_back(s.get());
    return out;
}

SceneData* Scenes::Persistent() {
    SceneRegistry& r = R();
    if (!r.persistent) {
        r.persistent = Create("DontDestroyOnLoad", SceneKind::Persistent);
        r.persistent->isLoaded = true;
    }
    return r.persistent;
}

SceneData* Scenes::Active() {
    SceneRegistry& r = R();
    if (!r.active) {
        // Objects made before any scene is loaded land in an empty, loaded scene.
        r.active = Create("Untitled", SceneKind::Normal);
        r.active->isLoaded = true;
    }
    return r.active;
}

SceneData* Scenes::ActiveIfAny() { return R().active; }

void Scenes::SetActive(SceneData* scene) {
    if (scene && scene->kind == SceneKind::Normal) R().active = scene;
}

void Scenes::Remove(SceneData* scene) {
    SceneRegistry& r = R();
    // Both shortcuts are compared and cleared before the erase frees the record, so neither is
    // left dangling.
    if (r.active == scene) r.active = nullptr;
    if (r.persistent == scene) r.persistent = nullptr;
    std::erase_if(r.scenes, [&](auto& s) { return s.get() == scene; });
    // Falls back to the oldest loaded normal scene; with none left, active stays null until
    // Active() makes one.
    if (!r.active)
        for (auto& s : r.scenes)
            if (s->kind == SceneKind::Normal && s->isLoaded) {
                r.active = s.get();
                break;
            }
}

void Scenes::ResetAll() {
    SceneRegistry& r = R();
    // Moves the list out and clears the shortcuts first, so code run by the dying objects sees an
    // empty registry instead of half-destroyed scenes.
    auto scenes = std::move(r.scenes);
    r.scenes.clear();
    r.persistent = nullptr;
    r.active = nullptr;
    scenes.clear();
}

}  // namespace Engine
