#pragma once
// What the content loader does to objects that no other code may: build a scene's objects before
// the scene is loaded, attach components and set switches without running their hooks (the hooks
// run once the whole tree is in place), and take a child out of its parent.
#include <memory>
#include <string>

namespace Engine {

class Behaviour;
class Component;
class GameObject;
class SceneData;

class ObjectAssembly {
public:
    // Creates the object under parent, else as a root of scene; no hooks run.
    static GameObject* CreateDetached(std::string name, SceneData* scene, GameObject* parent);
    // Attaches component to go; with runHooks, its Awake and OnEnable run as AddComponent's do.
    static Component* AttachComponent(GameObject* go, std::unique_ptr<Component> component, bool runHooks);
    static void SetActiveSilently(GameObject* go, bool active);
    static void SetEnabledSilently(Behaviour* behaviour, bool enabled);
    // Moves child out of parent's children; null when it is not one of them. No hooks run.
    static std::unique_ptr<GameObject> TakeChild(GameObject* parent, GameObject* child);
};

}  // namespace Engine
