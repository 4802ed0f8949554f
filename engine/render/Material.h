#pragma once
// Materials and per-renderer overrides. A Material is a shader name with named properties
// (colours, floats, vectors, textures, matrices); a MaterialPropertyBlock holds overrides that one
// renderer applies on top of its shared materials, so many renderers can share a material and
// still differ. Properties are named as the shaders name them ("_BaseColor") or by the integer
// id Shader::PropertyToID gives for that name.
#include <map>
#include <string>
#include <vector>

#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector4.h"
#include "engine/render/Texture.h"

namespace Engine {

class Shader {
public:
    // The same id for the same name for the whole run; never 0 for a non-empty name.
    static int PropertyToID(const std::string& name);
    // The name an id was made from; empty for unknown ids.
    static const std::string& PropertyName(int id);
};

// Overrides by property id. Colours and vectors share one store, as shaders see them: a colour
// set here reads back as a vector and the other way round. Unset values read as zero (an unset
// colour is transparent black) and a null texture.
class MaterialPropertyBlock {
public:
    void SetFloat(int id, float value) { _floats[id] = value; }
    void SetFloat(const std::string& name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetInt(int id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetInt(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetColor(int id, const Color& value) { _vectors[id] = static_cast<Vector4>(value); }
    void SetColor(const std::string& name, const Color& value) { SetColor(Shader::PropertyToID(name), value); }
    void SetVector(int id, const Vector4& value) { _vectors[id] = value; }
    void SetVector(const std::string& name, const Vector4& value) { SetVector(Shader::PropertyToID(name), value); }
    void SetMatrix(int id, const Matrix4x4& value) { _matrices[id] = value; }
    void SetMatrix(const std::string& name, const Matrix4x4& value) { SetMatrix(Shader::PropertyToID(name), value); }
    void SetTexture(int id, Texture* value) { _textures[id] = Ref<Texture>(value); }
    void SetTexture(const std::string& name, Texture* value) { SetTexture(Shader::PropertyToID(name), value); }

    float GetFloat(int id) const;
    float GetFloat(const std::string& name) const { return GetFloat(Shader::PropertyToID(name)); }
    int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
    int GetInt(const std::string& name) const { return GetInt(Shader::PropertyToID(name)); }
    Color GetColor(int id) const { return Color(GetVector(id)); }
    Color GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    Vector4 GetVector(const std::string& name) const { return GetVector(Shader::PropertyToID(name)); }
    Matrix4x4 GetMatrix(int id) const;
    Matrix4x4 GetMatrix(const std::string& name) const { return GetMatrix(Shader::PropertyToID(name)); }
    // Null when unset or when the texture has been destroyed.
    Texture* GetTexture(int id) const;
    Texture* GetTexture(const std::string& name) const { return GetTexture(Shader::PropertyToID(name)); }

    bool HasFloat(int id) const { return _floats.count(id) > 0; }
    bool HasFloat(const std::string& name) const { return HasFloat(Shader::PropertyToID(name)); }
    bool HasColor(int id) const { return _vectors.count(id) > 0; }
    bool HasColor(const std::string& name) const { return HasColor(Shader::PropertyToID(name)); }
    bool HasVector(int id) const { return HasColor(id); }
    bool HasVector(const std::string& name) const { return HasColor(name); }
    bool HasMatrix(int id) const { return _matrices.count(id) > 0; }
    bool HasTexture(int id) const { return _textures.count(id) > 0; }
    bool HasTexture(const std::string& name) const { return HasTexture(Shader::PropertyToID(name)); }

    bool isEmpty() const { return _floats.empty() && _vectors.empty() && _matrices.empty() && _textures.empty(); }
    void Clear();

    const std::map<int, float>& floats() const { return _floats; }
    const std::map<int, Vector4>& vectors() const { return _vectors; }
    const std::map<int, Matrix4x4>& matrices() const { return _matrices; }
    const std::map<int, Ref<Texture>>& textures() const { return _textures; }

private:
    std::map<int, float> _floats;
    std::map<int, Vector4> _vectors;
    std::map<int, Matrix4x4> _matrices;
    std::map<int, Ref<Texture>> _textures;
};

struct MaterialFloat {
    std::string name;
    float value = 0;
    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("value", value);
    }
};
struct MaterialColor {
    std::string name;
    Color value{0, 0, 0, 0};
    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("value", value);
    }
};
struct MaterialVector {
    std::string name;
    Vector4 value;
    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("value", value);
    }
};
struct MaterialTexture {
    std::string name;
    Ref<Texture> value;
    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("value", value);
    }
};

// A material asset (*.asset.json with "type": "Engine.Material"):
//   {"type": "Engine.Material", "shader": "Lit", "colors": [{"name": "_BaseColor", "value": [1, 0, 0, 1]}],
//    "floats": [{"name": "_AnimationTime", "value": 0}], "textures": [{"name": "_MainTex", "value": "t.asset.json"}]}
// Reading a property the material does not have answers zero (transparent black, null texture).
class Material : public Object {
    ZE_OBJECT(Material, "Engine.Material", Object)

public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    // A new material owned by the asset store.
    static Material* Create(const std::string& shaderName, const std::string& name = "New Material");
    // A copy of source owned by the asset store, named like it (renderers add " (Instance)").
    static Material* CreateCopy(const Material* source);

    std::string shader;
    int renderQueue = -1;
    std::vector<std::string> keywords;
    std::vector<MaterialColor> colors;
    std::vector<MaterialFloat> floats;
    std::vector<MaterialVector> vectors;
    std::vector<MaterialTexture> textures;

    template <class V>
    void Reflect(V& v) {
        v("shader", shader);
        v("renderQueue", renderQueue);
        v("keywords", keywords);
        v("colors", colors);
        v("floats", floats);
        v("vectors", vectors);
        v("textures", textures);
    }

    void SetFloat(const std::string& name, float value);
    void SetFloat(int id, float value) { SetFloat(Shader::PropertyName(id), value); }
    void SetInt(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetColor(const std::string& name, const Color& value);
    void SetColor(int id, const Color& value) { SetColor(Shader::PropertyName(id), value); }
    void SetVector(const std::string& name, const Vector4& value);
    void SetVector(int id, const Vector4& value) { SetVector(Shader::PropertyName(id), value); }
    void SetTexture(const std::string& name, Texture* value);
    void SetTexture(int id, Texture* value) { SetTexture(Shader::PropertyName(id), value); }
    void SetMatrix(const std::string& name, const Matrix4x4& value) { _matrices[name] = value; }
    void SetMatrix(int id, const Matrix4x4& value) { SetMatrix(Shader::PropertyName(id), value); }

    float GetFloat(const std::string& name) const;
    float GetFloat(int id) const { return GetFloat(Shader::PropertyName(id)); }
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    Color GetColor(const std::string& name) const;
    Color GetColor(int id) const { return GetColor(Shader::PropertyName(id)); }
    Vector4 GetVector(const std::string& name) const { return static_cast<Vector4>(GetColor(name)); }
    Vector4 GetVector(int id) const { return GetVector(Shader::PropertyName(id)); }
    Texture* GetTexture(const std::string& name) const;
    Texture* GetTexture(int id) const { return GetTexture(Shader::PropertyName(id)); }
    Matrix4x4 GetMatrix(const std::string& name) const;

    bool HasProperty(const std::string& name) const;
    bool HasProperty(int id) const { return HasProperty(Shader::PropertyName(id)); }
    bool HasFloat(const std::string& name) const;
    bool HasColor(const std::string& name) const;
    bool HasTexture(const std::string& name) const;

    // "_Color" and "_MainTex", the names most shaders give their main colour and texture.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* value) { SetTexture("_MainTex", value); }

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    // Takes every property of other; the shader stays.
    void CopyPropertiesFromMaterial(const Material* other);
    // Makes this material's blending the one later immediate drawing (GL) uses; the pass index is
    // accepted for the callers' sake, every material here has one pass. True.
    bool SetPass(int pass);

    // Property writes since creation (tests; the back end re-uploads when it changes).
    int writeCount() const { return _writes; }

private:
    std::map<std::string, Matrix4x4> _matrices;
    int _writes = 0;
};

}  // namespace Engine
