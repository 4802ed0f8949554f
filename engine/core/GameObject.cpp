/*
 * Builds scene objects, links them under a parent or into a scene, and hands changes of state to
 * Lifecycle, which runs the hooks. An object is owned through one unique_ptr, held by its parent's
 * child list or by its scene's roots, and moving it means taking that pointer out and giving it to
 * the new owner. Flags and links are set before Lifecycle is called, since its walks read them
 * through activeInHierarchy.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/internal/SceneRevision.h"

namespace Engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {
    // Pushed directly rather than through AttachComponent: the object has no scene yet, so no hook
    // could run, and the transform lands at index 0.
    auto t = std::make_unique<Transform>();
    t->_gameObject = this;
    _transform = t.get();
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children before components, so a child's destructor never sees a half-destroyed parent.
    _children.clear();
    _components.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    if (parent) {
        GameObject* go = CreateDetached(std::move(name), parent->gameObject()->sceneData(), parent->gameObject());
        Lifecycle::ActivateTree(go);
        return go;
    }
    GameObject* go = CreateDetached(std::move(name), Scenes::Active(), nullptr);
    Lifecycle::ActivateTree(go);
    return go;
}

// Links the object in but runs no hooks; Create activates it afterwards. With a parent, the scene
// argument is ignored in favour of the parent's own scene.
GameObject* GameObject::CreateDetached(std::string name, SceneData* scene, GameObject* parent) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    if (parent) {
        raw->_parent = parent;
        raw->_scene = parent->_scene;
        parent->_children.push_back(std::move(go));
    } else {
        scene->AddRoot(std::move(go));
    }
    return raw;
}

bool GameObject::activeInHierarchy() const {
    if (!IsAlive() || _destroying) return false;
    const GameObject* g = this;
    for (; g; g = g->_parent)
        if (!g->_activeSelf) return false;
    // Objects in a template scene count as inactive whatever their flags say, which keeps
    // ActivateTree from waking them.
    return _scene && _scene->isLoaded && _scene->kind != SceneKind::Template;
}

void GameObject::SetActive(bool active) {
    if (!IsAlive() || _activeSelf == active) return;
    // Set before the walk, which tests it. Under an inactive parent the flag still changes, but
    // activation then runs no hooks.
    _activeSelf = active;
    if (active)
        Lifecycle::ActivateTree(this);
    else
        Lifecycle::DeactivateTree(this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, bool runHooks) {
    SceneRevision::BumpStructure();
    Component* raw = component.get();
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    if (runHooks) Lifecycle::ComponentAdded(raw);
    return raw;
}

std::unique_ptr<GameObject> GameObject::TakeChild(GameObject* child) {
    // From the back: a child moved on again soon after it came is found at once.
    auto found = std::find_if(_children.rbegin(), _children.rend(), [&](auto& c) { return c.get() == child; });
    if (found == _children.rend()) return nullptr;
    // A reverse iterator's base() is one element further on, hence the step: for B in [A, B, C],
    // found.base() is C and next(found).base() is B. The child's _parent and _scene are left
    // unchanged here.
    auto it = std::next(found).base();
    std::unique_ptr<GameObject> holder = std::move(*it);
    _children.erase(it);
    return holder;
}

std::unique_ptr<GameObject> GameObject::TakeFromOwner() {
    if (_parent) return _parent->TakeChild(this);
    if (_scene) return _scene->TakeRoot(this);
    return nullptr;
}

void GameObject::OnDestroyRequested() { Lifecycle::Destroy(this); }

void GameObject::OnDestroyImmediateRequested() {
    if (IsAlive()) Lifecycle::Destroy(this);
    // An object already dead but still queued skips the hooks above and is just freed. Do not
    // touch members after this call.
    Lifecycle::FreeNow(this);
}

void GameObject::OnMoveToPersistentScene() {
    if (!IsAlive()) return;
    // Only roots move; a child goes with its root.
    GameObject* root = this;
    while (root->_parent) root = root->_parent;
    SceneData* from = root->_scene;
    SceneData* to = Scenes::Persistent();
    if (!from || from == to) return;
    if (auto holder = from->TakeRoot(root)) to->AddRoot(std::move(holder));
}

SceneData* GameObject::sceneData() const { return _scene; }

Scene GameObject::scene() const { return Scene{_scene ? _scene->handle : 0}; }

std::string GameObject::ToString() const { return name() + " (GameObject)"; }

namespace detail {
std::vector<GameObject*> LoadedRoots() {
    std::vector<GameObject*> out;
    for (SceneData* s : Scenes::All()) {
        if (!s->isLoaded || s->kind == SceneKind::Template) continue;
        for (auto& r : s->roots)
            if (r->IsAlive()) out.push_back(r.get());
    }
    return out;
}
}  // namespace detail

GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    auto visit = [&](auto&& self, GameObject* go) -> void {
        // An inactive object hides its whole subtree from the search; objects of template scenes
        // fail the same test.
        if (found || !go->activeInHierarchy()) return;
        if (go->name() == name) {
            found = go;
            return;
        }
        for (auto& c : go->_children) self(self, c.get());
    };
    for (SceneData* s : Scenes::All()) {
        if (!s->isLoaded) continue;
        for (auto& r : s->roots) visit(visit, r.get());
        if (found) break;
    }
    return found;
}

}  // namespace Engine
