// Content files: one input read as a data asset, a template and a scene, each at a path of its
// own in the content folder, so that an input naming those paths refers to itself.
#include "FuzzSupport.h"

#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FreshEngine();
    const std::string_view text = Fuzz::Text(data, size);
    for (const char* path : {"f/F.asset.json", "f/F.prefab.json", "f/G.asset.json", "f/G.prefab.json"})
        Fuzz::WriteScratch(std::string("content/") + path, text);
    (void)Engine::Assets::Load("f/F.asset.json");
    if (auto* root = Engine::Assets::Load<Engine::GameObject>("f/F.prefab.json")) (void)Engine::Instantiate(root);
    Engine::SceneData* scene = Engine::Scenes::Create("f/F.scene.json", Engine::SceneKind::Template);
    Engine::ContentLoader::ReadSceneJson(std::string(text), "f/F.scene.json", scene);
    return 0;
}
