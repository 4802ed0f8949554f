#pragma once
// Scenes. SceneData owns a scene's root objects; Scene is the value handle game code passes around
// (it reads as invalid once the scene is unloaded).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {

class GameObject;

enum class SceneKind { Normal, Persistent, Template };

class SceneData {
public:
    SceneData(int handle, std::string name, SceneKind kind);
    ~SceneData();

    const int handle;
    std::string name;
    std::string path;
    int buildIndex = -1;
    const SceneKind kind;
    // Objects of a scene are live (active in hierarchy, updated) only while it is loaded.
    bool isLoaded = false;
    std::vector<std::unique_ptr<GameObject>> roots;
    // Objects by their local id in the scene file, for references from other scenes.
    std::unordered_map<int64_t, Ref<Object>> ids;

    void AddRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> TakeRoot(GameObject* root);
    int IndexOfRoot(const GameObject* root) const;
};

struct Scene {
    int handle = 0;

    bool IsValid() const;
    bool isLoaded() const;
    std::string name() const;
    std::string path() const;
    int buildIndex() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    SceneData* data() const;
    bool operator==(const Scene& other) const { return handle == other.handle; }
};

// The registry of scenes that exist: loaded ones, ones being loaded, the persistent scene, and
// the template holders of loaded prefabs.
class Scenes {
public:
    static SceneData* Create(std::string name, SceneKind kind);
    static SceneData* Find(int handle);
    static SceneData* FindLoaded(const std::string& name);
    // Scenes in creation order (persistent and templates included).
    static std::vector<SceneData*> All();
    static SceneData* Persistent();
    static SceneData* Active();
    // The active scene, or null; never creates the untitled one.
    static SceneData* ActiveIfAny();
    static void SetActive(SceneData* scene);
    // Frees the scene record; its objects must already be gone.
    static void Remove(SceneData* scene);
    // Frees everything at once, without hooks beyond what DestroyImmediate runs (engine reset).
    static void ResetAll();
};

}  // namespace Engine
