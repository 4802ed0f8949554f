#pragma once
// A serialisable scene reference: the scene's name, which is what it converts to. The scene asset
// itself is an editor-only link and is not kept at run time.
#include <string>

namespace Heddlow::Utilities {

struct SceneField {
    std::string SceneName;

    const std::string& GetSceneName() const { return SceneName; }
    operator const std::string&() const { return SceneName; }

    template <class V>
    void Reflect(V& v) {
        v("sceneName", SceneName);
    }
};

}  // namespace Heddlow::Utilities
