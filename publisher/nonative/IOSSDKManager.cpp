/*
 * Builds the manager on a persistent object at the first Instance() call and hands back the cached
 * component after that, building again whenever the cached reference yields null.
 */
#include "publisher/nonative/IOSSDKManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace VexorSDK {

ZE_REGISTER(VexorSDK::IOSSDKManager)

IOSSDKManager* IOSSDKManager::Instance() {
    if (IOSSDKManager* live = _instance.get()) return live;
    Engine::GameObject* go = Engine::GameObject::Create("IOSSDKManager");
    _instance = go->AddComponent<IOSSDKManager>();
    Engine::Object::DontDestroyOnLoad(go);
    Engine::Object::DontDestroyOnLoad(Engine::GameObject::Create("OSEvent"));
    return _instance.get();
}

}  // namespace VexorSDK
