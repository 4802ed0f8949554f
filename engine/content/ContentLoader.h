#pragma once
// Reads scenes and templates from JSON and copies object trees (Instantiate).
//
// A scene or template file: {"objects": [OBJECT, ...]} (a template has exactly one root). OBJECT:
//   {"id": 1, "name": "Root", "active": true, "layer": 0, "tag": "Untagged",
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees) or {"quaternion": [x, y, z, w]},
//    "scale": [x, y, z],
//    "components": [{"type": "Zephyn.GameHandler", "id": 2, "enabled": true, FIELD: VALUE, ...}],
//    "children": [OBJECT, ...]}
// or a template instance: {"prefab": "prefabs/Sun.prefab.json", "id": 3, "name": ..., "active": ...,
//    "position": ..., "rotation": ..., "scale": ...}.
// A field holding a reference is {"ref": ID} (an object or component of the same file), an asset
// path ("planets/Kalimba.asset.json"), or null. An asset file: {"type": "Zephyn.PlanetDataObject",
// "name": "...", FIELD: VALUE, ...}.
// Problems are logged as "FILE: /json/path: what" and skipped; the rest of the file still loads.
#include <memory>
#include <string>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

class GameObject;
class Object;
class SceneData;
class Transform;

class ContentLoader {
public:
    // Builds the objects of a scene file into scene (not yet loaded: no hooks run). False when the
    // file cannot be read or is not JSON (logged).
    static bool ReadSceneFile(const std::string& contentPath, SceneData* scene);
    static bool ReadSceneJson(const std::string& text, const std::string& fileName, SceneData* scene);
    // Loads a template file into its own never-active holder; returns its root.
    static GameObject* ReadTemplateFile(const std::string& contentPath);
    // Reads a data asset file.
    static std::unique_ptr<Object> ReadAssetFile(const std::string& contentPath);
    static std::unique_ptr<Object> ReadAssetJson(const std::string& text, const std::string& fileName);
};

// Copies a game object tree, a component (with its object's tree) or an asset. References inside
// the copied tree point into the copy; others stay. The copy's root is named after the original
// with "(Clone)" appended; its hooks run (when active) before this returns.
Object* InstantiateObject(Object* original, Transform* parent, const Vector3* position, const Quaternion* rotation,
                          bool instantiateInWorldSpace);

template <class T>
T* Instantiate(T* original, Transform* parent = nullptr, bool instantiateInWorldSpace = false) {
    return static_cast<T*>(InstantiateObject(original, parent, nullptr, nullptr, instantiateInWorldSpace));
}
template <class T>
T* Instantiate(T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
    return static_cast<T*>(InstantiateObject(original, parent, &position, &rotation, true));
}

}  // namespace Engine
