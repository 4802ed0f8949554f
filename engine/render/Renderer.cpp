/*
 * Works out what a renderer draws with: shared materials, private copies made on demand, and
 * property blocks laid over both. material() and materials() put copies in place of the shared
 * entries and mark those slots in _instanced, which runs parallel to sharedMaterials. The
 * GetRendered methods ask BlockFor first and fall back to MaterialAt. bounds() carries the box
 * from localBounds() into world space.
 */
#include "engine/render/Renderer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace Engine {

ZE_REGISTER(Renderer)

Material* Renderer::sharedMaterial() const { return MaterialAt(0); }

Material* Renderer::MaterialAt(int index) const {
    if (index < 0 || index >= static_cast<int>(sharedMaterials.size())) return nullptr;
    return sharedMaterials[static_cast<size_t>(index)].get();
}

void Renderer::SetSharedMaterial(Material* material) {
    if (sharedMaterials.empty())
        sharedMaterials.emplace_back(material);
    else
        sharedMaterials[0] = Ref<Material>(material);
    // The new material is a shared one, so the slot loses its mark; otherwise material() would
    // hand it out uncopied and edits would reach its other users.
    if (!_instanced.empty()) _instanced[0] = false;
}

Material* Renderer::material() {
    if (sharedMaterials.empty()) return nullptr;
    // sharedMaterials is public and can grow without the flags, so they are extended before use;
    // new slots start as not yet copied.
    if (_instanced.size() < sharedMaterials.size()) _instanced.resize(sharedMaterials.size(), false);
    Material* current = sharedMaterials[0].get();
    if (!current) return nullptr;
    if (!_instanced[0]) {
        Material* copy = Material::CreateCopy(current);
        copy->SetName(current->name() + " (Instance)");
        // The copy takes the slot, so drawing sees edits made to it, and the mark makes later
        // calls return it.
        sharedMaterials[0] = Ref<Material>(copy);
        _instanced[0] = true;
        return copy;
    }
    return current;
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    if (_instanced.size() < sharedMaterials.size()) _instanced.resize(sharedMaterials.size(), false);
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
        Material* current = sharedMaterials[i].get();
        if (current && !_instanced[i]) {
            Material* copy = Material::CreateCopy(current);
            copy->SetName(current->name() + " (Instance)");
            sharedMaterials[i] = Ref<Material>(copy);
            _instanced[i] = true;
            current = copy;
        }
        // Null slots are kept in the result, so its indices match those of sharedMaterials.
        out.push_back(current);
    }
    return out;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    _block = block;
    // Setting an empty block is how the renderer-wide override is removed; it still counts as a
    // write.
    _hasBlock = !block.isEmpty();
    ++_blockWrites;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    if (block.isEmpty())
        _indexBlocks.erase(materialIndex);
    else
        _indexBlocks[materialIndex] = block;
    ++_blockWrites;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    out = _hasBlock ? _block : MaterialPropertyBlock();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const {
    auto it = _indexBlocks.find(materialIndex);
    out = it == _indexBlocks.end() ? MaterialPropertyBlock() : it->second;
}

bool Renderer::HasPropertyBlock() const { return _hasBlock || !_indexBlocks.empty(); }

// Precedence is decided per property, not per block: if the block for index 1 holds only a float,
// a colour asked for at index 1 still comes from the renderer-wide block. The result points into
// this renderer's own blocks, so use it before they are next changed.
const MaterialPropertyBlock* Renderer::BlockFor(int materialIndex, int id,
                                                bool (MaterialPropertyBlock::*has)(int) const) const {
    auto it = _indexBlocks.find(materialIndex);
    if (it != _indexBlocks.end() && (it->second.*has)(id)) return &it->second;
    if (_hasBlock && (_block.*has)(id)) return &_block;
    return nullptr;
}

Color Renderer::GetRenderedColor(const std::string& name, int materialIndex) const {
    int id = Shader::PropertyToID(name);
    if (auto* b = BlockFor(materialIndex, id, &MaterialPropertyBlock::HasColor)) return b->GetColor(id);
    Material* m = MaterialAt(materialIndex);
    // With neither an override nor a material the answer is transparent black.
    return m ? m->GetColor(name) : Color(0, 0, 0, 0);
}

float Renderer::GetRenderedFloat(const std::string& name, int materialIndex) const {
    int id = Shader::PropertyToID(name);
    if (auto* b = BlockFor(materialIndex, id, &MaterialPropertyBlock::HasFloat)) return b->GetFloat(id);
    Material* m = MaterialAt(materialIndex);
    return m ? m->GetFloat(name) : 0.0f;
}

Vector4 Renderer::GetRenderedVector(const std::string& name, int materialIndex) const {
    return static_cast<Vector4>(GetRenderedColor(name, materialIndex));
}

Bounds Renderer::bounds() const {
    Bounds local = localBounds();
    Matrix4x4 m = transform()->localToWorldMatrix();
    Vector3 lo = local.min(), hi = local.max();
    // The box starts at a real corner, because a default one would pull the world origin in.
    Bounds world(m.MultiplyPoint3x4(lo), Vector3::zero);
    // The bits of i choose the corner: 1 for x, 2 for y, 4 for z, so 5 is high x, low y, high z.
    // All eight are needed, as rotation can make any of them the outermost.
    for (int i = 1; i < 8; ++i) {
        Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        world.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return world;
}

}  // namespace Engine
