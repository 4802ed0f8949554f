#pragma once
// CrossSceneRef<T>: a reference stored in one scene to an object of another scene, resolved when
// read; null while that scene is not loaded. JSON: {"scene": "IntroScene", "ref": 12}.
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Scene.h"

namespace Engine {

template <class T>
class CrossSceneRef {
public:
    CrossSceneRef() = default;
    CrossSceneRef(std::string scene, int64_t id) : _scene(std::move(scene)), _id(id) {}

    const std::string& scene() const { return _scene; }
    int64_t id() const { return _id; }
    // The object, or null when its scene is not loaded or holds no such id.
    T* get() const {
        if (_scene.empty()) return nullptr;
        SceneData* s = Scenes::FindLoaded(_scene);
        if (!s) return nullptr;
        auto it = s->ids.find(_id);
        if (it == s->ids.end()) return nullptr;
        return dynamic_cast<T*>(AdaptReference(it->second.get(), T::StaticType()));
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::string _scene;
    int64_t _id = 0;
};

template <class T>
struct JsonCodec<CrossSceneRef<T>> {
    static bool Read(const nlohmann::json& j, CrossSceneRef<T>& v) {
        if (j.is_null()) {
            v = {};
            return true;
        }
        if (!j.is_object() || !j.contains("scene") || !j["scene"].is_string() || !j.contains("ref") ||
            !j["ref"].is_number_integer())
            return false;
        v = CrossSceneRef<T>(j["scene"].get<std::string>(), j["ref"].get<int64_t>());
        return true;
    }
};

}  // namespace Engine
