#pragma once
// Render quality levels. Each level names a render pipeline set-up; a set-up may hold a
// full-screen pass whose material post-processes the whole picture. The levels come from content
// ("Engine.QualitySettingsAsset") or from code; switching a level logs the pipeline it selects.
#include <string>
#include <vector>

#include "engine/content/ScriptableObject.h"
#include "engine/render/Material.h"

namespace Engine {

// {"type": "Engine.RenderPipelineAsset", "name": "Main", "fullScreenPassMaterial": "m.asset.json"}
class RenderPipelineAsset : public ScriptableObject {
    ZE_OBJECT(RenderPipelineAsset, "Engine.RenderPipelineAsset", ScriptableObject)

public:
    // The full-screen pass's material; null when the set-up has no such pass.
    Ref<Material> fullScreenPassMaterial;
    bool fullScreenPassActive = true;
    bool debugPanelEnabled = true;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("fullScreenPassMaterial", fullScreenPassMaterial);
        v("fullScreenPassActive", fullScreenPassActive);
        v("debugPanelEnabled", debugPanelEnabled);
    }
    bool HasFullScreenPass() const { return fullScreenPassMaterial.get() != nullptr; }
};

struct QualityLevel {
    std::string name;
    Ref<RenderPipelineAsset> renderPipeline;
    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("renderPipeline", renderPipeline);
    }
};

// {"type": "Engine.QualitySettingsAsset", "levels": [{"name": "High", "renderPipeline": "p.asset.json"}],
//  "defaultLevel": 0}
class QualitySettingsAsset : public ScriptableObject {
    ZE_OBJECT(QualitySettingsAsset, "Engine.QualitySettingsAsset", ScriptableObject)

public:
    std::vector<QualityLevel> levels;
    int defaultLevel = 0;
    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("levels", levels);
        v("defaultLevel", defaultLevel);
    }
};

class QualitySettings {
public:
    // Replaces the levels; the current level becomes initialLevel (clamped).
    static void SetLevels(std::vector<QualityLevel> levels, int initialLevel = 0);
    // Takes the levels of a settings asset; false (logged) when it cannot be loaded.
    static bool LoadLevels(const std::string& contentPath);
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static int GetQualityLevel();
    // Selects a level and logs "Render pipeline: <name>" ("none" without one) when the level changes.
    // An index outside the levels is refused with a warning.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // The current level's pipeline, else the default one; null when neither is set.
    static RenderPipelineAsset* renderPipeline();
    // Replaces the current level's pipeline.
    static void SetRenderPipeline(RenderPipelineAsset* pipeline);
    // Level changes so far (tests).
    static int changeCount();
    static void Reset();
};

class GraphicsSettings {
public:
    static RenderPipelineAsset* defaultRenderPipeline();
    static void SetDefaultRenderPipeline(RenderPipelineAsset* pipeline);
    // What draws now: the quality level's pipeline, else the default.
    static RenderPipelineAsset* currentRenderPipeline() { return QualitySettings::renderPipeline(); }
};

// A set of shader variants to compile before they are first needed. There is nothing to compile
// headless; the window back end compiles its few programs at start-up.
class ShaderVariantCollection : public ScriptableObject {
    ZE_OBJECT(ShaderVariantCollection, "Engine.ShaderVariantCollection", ScriptableObject)

public:
    std::vector<std::string> shaders;
    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("shaders", shaders);
    }
    void WarmUp() { _warmedUp = true; }
    bool isWarmedUp() const { return _warmedUp; }

private:
    bool _warmedUp = false;
};

}  // namespace Engine
