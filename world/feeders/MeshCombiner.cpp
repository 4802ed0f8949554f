/*
 * Combine clears earlier results, gathers the mesh filters below the object, merges their meshes
 * in world space and then switches the source objects off. A run that finds no mesh returns null
 * before it creates or disables anything, though an earlier result is already gone by then.
 */
#include "world/feeders/MeshCombiner.h"

#include <vector>

#include "engine/content/ScriptableObject.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::MeshCombiner)

Engine::GameObject* MeshCombiner::Combine() {
    Engine::Transform* root = transform();
    // Counts down because destroying a child shifts the indices after it. Old results must go
    // before the gathering, or they would be merged in again.
    for (int i = root->childCount() - 1; i >= 0; --i) {
        Engine::Transform* child = root->GetChild(i);
        if (child->gameObject()->name() == kCombinedName) Engine::Object::DestroyImmediate(child->gameObject());
    }

    std::vector<Engine::MeshFilter*> filters;
    // Passing true takes in inactive objects, so sources switched off by an earlier run are found
    // again. The combiner's own filter is left out, since its object would be switched off with
    // the rest.
    for (Engine::MeshFilter* filter : GetComponentsInChildren<Engine::MeshFilter>(true))
        if (filter->gameObject() != gameObject()) filters.push_back(filter);
    std::vector<Engine::CombineInstance> sources;
    for (Engine::MeshFilter* filter : filters)
        if (Engine::Mesh* mesh = filter->sharedMesh.get()) sources.push_back({mesh, filter->transform()->localToWorldMatrix()});
    if (sources.empty()) {
        Engine::Debug::LogWarning(gameObject()->name() + ": no meshes beneath to combine");
        return nullptr;
    }

    // A non-empty sources list means filters has an entry too, so front() is valid here.
    auto* first = filters.front()->GetComponent<Engine::Renderer>();
    Engine::Material* material = first ? first->sharedMaterial() : nullptr;

    auto* mesh = static_cast<Engine::Mesh*>(Engine::Assets::Adopt(std::make_unique<Engine::Mesh>()));
    mesh->SetName(kCombinedName);
    mesh->CombineMeshes(sources, true);
    for (Engine::MeshFilter* filter : filters) filter->gameObject()->SetActive(false);

    // Built at the world origin: the merged vertices are in world space, and parenting keeps the
    // placement, so the result stays where its sources were whatever the combiner's own transform.
    Engine::GameObject* combined = Engine::GameObject::Create(kCombinedName);
    combined->AddComponent<Engine::MeshFilter>()->SetMesh(mesh);
    combined->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
    combined->transform()->SetParent(root, true);
    return combined;
}

}  // namespace Zephyn
