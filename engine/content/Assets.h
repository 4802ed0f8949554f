#pragma once
// The asset store: read-only data assets (*.asset.json), templates (*.prefab.json) and media loaded
// by extension, each loaded once by content path and shared. Paths are relative to the content root.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;

class Assets {
public:
    using Loader = std::function<std::unique_ptr<Object>(const std::string& fullPath, std::string& error)>;

    // The folder content paths are relative to (the build tree's content folder by default).
    static std::string ContentRoot();
    static void SetContentRoot(const std::string& root);
    static std::string FullPath(const std::string& contentPath);

    // The asset at a content path, loading it on first use; null (and one logged error) when it
    // cannot be loaded. For a template this is its root game object, which is never active.
    // "path#name" names a part of an asset (Object::FindSubAsset), such as a mixer's group.
    static Object* Load(const std::string& contentPath);
    template <class T>
    static T* Load(const std::string& contentPath);
    // Content files refer to one another; these bound the chain a load may follow.
    static constexpr size_t kMaxNestedLoads = 64;
    // While contentPath is being loaded (a file further up the current chain of loads): the chain
    // from it to the file loading now and back to it, "a.prefab.json -> b.prefab.json ->
    // a.prefab.json"; empty otherwise. Load refuses such a path, since following it never ends.
    static std::string LoadingChain(const std::string& contentPath);
    // A media loader for a file extension (".wav"); the audio module registers its own.
    static void RegisterLoader(const std::string& extension, Loader loader);
    // Takes ownership of an asset made at run time (ScriptableObject::CreateInstance, copies).
    static Object* Adopt(std::unique_ptr<Object> asset);
    // Registers an asset made in code under a content path (tests, generated content).
    static Object* Add(const std::string& contentPath, std::unique_ptr<Object> asset);
    // Frees what loaded assets can make again on demand (such as decoded clips nothing plays); the
    // assets themselves stay loaded, so every reference to them still holds.
    static void UnloadUnusedAssets();
    // A module's part of UnloadUnusedAssets; the audio module registers its own.
    static void RegisterUnloader(std::function<void()> unloader);
    static void Reset();
};

// Resolves a loaded asset to the wanted type: a template's root or one of its components.
Object* AdaptReference(Object* found, const TypeInfo& wanted);

template <class T>
T* Assets::Load(const std::string& contentPath) {
    Object* o = Load(contentPath);
    if (!o) return nullptr;
    return dynamic_cast<T*>(AdaptReference(o, T::StaticType()));
}

class GC {
public:
    static void Collect() {}
};
using Resources = Assets;

}  // namespace Engine
