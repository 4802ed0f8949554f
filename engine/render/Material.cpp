/*
 * Stores shader properties in two ways: a Material keeps lists searched by name, a
 * MaterialPropertyBlock keeps maps keyed by integer id. One process-wide table links the two,
 * giving a name its id on first use and turning ids back into names for the Material overloads
 * that take an id. The list setters here return early on the empty name, which is what an unknown
 * id resolves to, so such a write changes nothing. Writes that go through also raise a counter, so
 * a reader can notice changes by comparing writeCount().
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/content/Assets.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/GL.h"

namespace Engine {

ZE_REGISTER(Material)

namespace {
// names is indexed by id and ids is its inverse, so both must grow together. Slot 0 holds an empty
// string, which makes 1 the first id handed out.
struct PropertyIds {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names{""};
};
// A function-local static is built on first call, so static initialisers elsewhere can ask for ids
// whatever order they run in.
PropertyIds& Ids() {
    static PropertyIds p;
    return p;
}

// Linear search; the pointer goes into the list itself and is good only until the list changes
// size.
template <class L>
auto* FindNamed(L& list, const std::string& name) {
    for (auto& e : list)
        if (e.name == name) return &e;
    return static_cast<decltype(&list[0])>(nullptr);
}
template <class L>
void EraseNamed(L& list, const std::string& name) {
    std::erase_if(list, [&](const auto& e) { return e.name == name; });
}
}  // namespace

// Ids are never reset: a game keeps ids in statics made once per run.
int Shader::PropertyToID(const std::string& name) {
    PropertyIds& p = Ids();
    auto it = p.ids.find(name);
    if (it != p.ids.end()) return it->second;
    // Taken before the push, the size is the index the new name will get: the first name finds
    // size 1 and becomes id 1, the next becomes 2.
    int id = static_cast<int>(p.names.size());
    p.names.push_back(name);
    p.ids.emplace(name, id);
    return id;
}

// The reference points into the names vector, so registering another new name can invalidate it;
// copy the string to keep it.
const std::string& Shader::PropertyName(int id) {
    PropertyIds& p = Ids();
    if (id <= 0 || id >= static_cast<int>(p.names.size())) return p.names[0];
    return p.names[static_cast<size_t>(id)];
}

float MaterialPropertyBlock::GetFloat(int id) const {
    auto it = _floats.find(id);
    return it == _floats.end() ? 0.0f : it->second;
}
Vector4 MaterialPropertyBlock::GetVector(int id) const {
    auto it = _vectors.find(id);
    return it == _vectors.end() ? Vector4() : it->second;
}
Matrix4x4 MaterialPropertyBlock::GetMatrix(int id) const {
    auto it = _matrices.find(id);
    return it == _matrices.end() ? Matrix4x4::identity : it->second;
}
Texture* MaterialPropertyBlock::GetTexture(int id) const {
    auto it = _textures.find(id);
    return it == _textures.end() ? nullptr : it->second.get();
}
void MaterialPropertyBlock::Clear() {
    _floats.clear();
    _vectors.clear();
    _matrices.clear();
    _textures.clear();
}

Material* Material::Create(const std::string& shaderName, const std::string& name) {
    auto m = std::make_unique<Material>(shaderName);
    m->SetName(name);
    return static_cast<Material*>(Assets::Adopt(std::move(m)));
}

Material* Material::CreateCopy(const Material* source) {
    auto m = std::make_unique<Material>();
    if (source) {
        m->SetName(source->name());
        m->shader = source->shader;
        m->renderQueue = source->renderQueue;
        m->keywords = source->keywords;
        // Covers the property lists and matrices only, which is why name, shader, queue and
        // keywords are copied one by one above.
        m->CopyPropertiesFromMaterial(source);
    }
    return static_cast<Material*>(Assets::Adopt(std::move(m)));
}

void Material::SetFloat(const std::string& name, float value) {
    if (name.empty()) return;
    ++_writes;
    if (auto* e = FindNamed(floats, name))
        e->value = value;
    else
        floats.push_back({name, value});
}

void Material::SetColor(const std::string& name, const Color& value) {
    if (name.empty()) return;
    ++_writes;
    EraseNamed(vectors, name);
    if (auto* e = FindNamed(colors, name))
        e->value = value;
    else
        colors.push_back({name, value});
}

void Material::SetVector(const std::string& name, const Vector4& value) {
    if (name.empty()) return;
    ++_writes;
    // GetColor() reads colors before vectors, so an old colour left under this name would hide the
    // new vector.
    EraseNamed(colors, name);
    if (auto* e = FindNamed(vectors, name))
        e->value = value;
    else
        vectors.push_back({name, value});
}

void Material::SetTexture(const std::string& name, Texture* value) {
    if (name.empty()) return;
    ++_writes;
    if (auto* e = FindNamed(textures, name))
        e->value = Ref<Texture>(value);
    else
        textures.push_back({name, Ref<Texture>(value)});
}

float Material::GetFloat(const std::string& name) const {
    for (auto& e : floats)
        if (e.name == name) return e.value;
    return 0.0f;
}

Color Material::GetColor(const std::string& name) const {
    for (auto& e : colors)
        if (e.name == name) return e.value;
    // GetVector() reads by way of this method, so values set as vectors have to be found here too.
    for (auto& e : vectors)
        if (e.name == name) return Color(e.value);
    return Color(0, 0, 0, 0);
}

Texture* Material::GetTexture(const std::string& name) const {
    for (auto& e : textures)
        if (e.name == name) return e.value.get();
    return nullptr;
}

Matrix4x4 Material::GetMatrix(const std::string& name) const {
    auto it = _matrices.find(name);
    return it == _matrices.end() ? Matrix4x4::identity : it->second;
}

bool Material::HasFloat(const std::string& name) const {
    return std::any_of(floats.begin(), floats.end(), [&](auto& e) { return e.name == name; });
}
bool Material::HasColor(const std::string& name) const {
    return std::any_of(colors.begin(), colors.end(), [&](auto& e) { return e.name == name; }) ||
           std::any_of(vectors.begin(), vectors.end(), [&](auto& e) { return e.name == name; });
}
bool Material::HasTexture(const std::string& name) const {
    return std::any_of(textures.begin(), textures.end(), [&](auto& e) { return e.name == name; });
}
bool Material::HasProperty(const std::string& name) const {
    return HasFloat(name) || HasColor(name) || HasTexture(name) || _matrices.count(name) > 0;
}

void Material::EnableKeyword(const std::string& keyword) {
    if (!IsKeywordEnabled(keyword)) keywords.push_back(keyword);
}
// Removes every match, so a keyword listed twice in loaded data is also fully switched off.
void Material::DisableKeyword(const std::string& keyword) { std::erase(keywords, keyword); }
bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

void Material::CopyPropertiesFromMaterial(const Material* other) {
    // Copying from itself stops here and is not counted as a write.
    if (!other || other == this) return;
    // Whole lists are replaced, not merged: a property that other lacks disappears from this
    // material.
    colors = other->colors;
    floats = other->floats;
    vectors = other->vectors;
    textures = other->textures;
    _matrices = other->_matrices;
    ++_writes;
}

bool Material::SetPass(int) {
    GL::UsePass(*this);
    return true;
}

}  // namespace Engine
