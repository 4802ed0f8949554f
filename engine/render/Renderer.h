#pragma once
// Renderer: the base of everything drawn in the world. It holds the shared materials, the
// per-renderer property overrides and the world bounds; the window back end draws from them.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Bounds.h"
#include "engine/render/Material.h"

namespace Engine {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Behaviour {
    ZE_OBJECT(Renderer, "Engine.Renderer", Behaviour)

public:
    std::vector<Ref<Material>> sharedMaterials;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("sharedMaterials", sharedMaterials);
        v("sortingOrder", sortingOrder);
        v("sortingLayerName", sortingLayerName);
        v("shadowCastingMode", shadowCastingMode);
        v("receiveShadows", receiveShadows);
    }

    // The first shared material; null when there is none.
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    // This renderer's own copy of its first material, made on first use (named "<name> (Instance)")
    // and put in place of the shared one; later calls answer the same copy.
    Material* material();
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    // Own copies of every material, as material() does for the first.
    std::vector<Material*> materials();

    // Overrides for all materials of this renderer (copied in), or for one material index.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    // Copies the overrides out; out is cleared first (left empty when none are set).
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    void GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const;
    bool HasPropertyBlock() const;
    // Number of SetPropertyBlock calls so far (tests).
    int propertyBlockWrites() const { return _blockWrites; }

    // What the back end draws with: the index override, else the renderer-wide one, else the
    // material's own value.
    Color GetRenderedColor(const std::string& name, int materialIndex = 0) const;
    float GetRenderedFloat(const std::string& name, int materialIndex = 0) const;
    Vector4 GetRenderedVector(const std::string& name, int materialIndex = 0) const;

    // The world-space box around what this renderer draws.
    Bounds bounds() const;
    // The box in the object's own space; an empty box at the origin by default.
    virtual Bounds localBounds() const { return Bounds(); }
    // Enabled and active in the hierarchy (headless there is no culling).
    bool isVisible() const { return isActiveAndEnabled(); }

private:
    const MaterialPropertyBlock* BlockFor(int materialIndex, int id, bool (MaterialPropertyBlock::*has)(int) const) const;
    Material* MaterialAt(int index) const;
    MaterialPropertyBlock _block;
    bool _hasBlock = false;
    std::map<int, MaterialPropertyBlock> _indexBlocks;
    std::vector<bool> _instanced;
    int _blockWrites = 0;
};

}  // namespace Engine
