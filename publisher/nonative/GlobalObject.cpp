/*
 * Keeps two program-wide lists, one of global-object pointers and one of scene-object references.
 * The Retain overloads fill them and Release empties both, either by direct call or through the
 * runtime's reset hook.
 */
#include "publisher/nonative/GlobalObject.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace VexorSDK {

namespace {
struct Retained {
    std::vector<IGlobalObject*> objects;
    std::vector<Engine::Ref<Engine::GameObject>> sceneObjects;
};
Retained& R() {
    static Retained r;
    return r;
}
const int kResetHook = Engine::Runtime::AddResetHook([] { GlobalObjectManager::Release(); });
}  // namespace

void GlobalObjectManager::Retain(IGlobalObject* object) {
    // A null or already listed object is ignored, so each global object is released once per pass.
    if (object && std::find(R().objects.begin(), R().objects.end(), object) == R().objects.end())
        R().objects.push_back(object);
}

void GlobalObjectManager::Retain(Engine::GameObject* object) {
    if (object) R().sceneObjects.emplace_back(object);
}

void GlobalObjectManager::Release() {
    // Both lists are swapped out before any object is released, so an object that retains another
    // one meanwhile adds to the fresh list and cannot disturb the loops below. Such a newcomer
    // stays retained after this pass.
    std::vector<IGlobalObject*> objects;
    objects.swap(R().objects);
    std::vector<Engine::Ref<Engine::GameObject>> sceneObjects;
    sceneObjects.swap(R().sceneObjects);
    for (IGlobalObject* object : objects) object->Release();
    for (auto& go : sceneObjects)
        if (Engine::GameObject* live = go.get()) Engine::Object::Destroy(live);
}

size_t GlobalObjectManager::RetainedCount() { return R().objects.size() + R().sceneObjects.size(); }

}  // namespace VexorSDK
