#pragma once
// The engine's bookkeeping of the lifecycle hooks: Awake/OnEnable/OnDisable as activation changes,
// the Start queue, the ordered update list, destruction and the end-of-frame free.
namespace Engine {

class Behaviour;
class Component;
class GameObject;
class Object;

class Lifecycle {
public:
    // After a component was attached: Awake and OnEnable when its object is active.
    static void ComponentAdded(Component* c);
    // Runs Awake/OnEnable for every object of the subtree that is now active in the hierarchy.
    static void ActivateTree(GameObject* go);
    // Runs OnDisable for every enabled component of the subtree that is no longer active.
    static void DeactivateTree(GameObject* go);
    // Applies the enable or disable step of one component after its switch changed.
    static void RefreshComponent(Component* c);

    static void Destroy(GameObject* go);
    static void Destroy(Component* c);
    static void DestroyAfter(Object* o, float seconds);
    // Frees what was destroyed this frame.
    static void FlushDestroyed();
    // Frees a destroyed object at once (DestroyImmediate).
    static void FreeNow(GameObject* go);

    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();
    static void StepDelayedDestroys();
    static void RunApplicationQuit();
    static int UpdateListSize();
    static void Reset();

private:
    static void Enable(Component* c);
    static void Disable(Component* c);
    static void MergePending();
};

}  // namespace Engine
