/*
 * Keeps one process-wide state, reached through Q(), that holds the quality levels, the current
 * index and the default pipeline; QualitySettings and GraphicsSettings both work on it. SetLevels
 * fills it, directly or through LoadLevels, and SetQualityLevel then moves the index and logs the
 * pipeline that renderPipeline() finds. The runtime's reset hook empties it.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/content/Assets.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"

namespace Engine {
namespace {
constexpr LogTag kPipeline{"Render pipeline"};
}  // namespace


ZE_REGISTER(RenderPipelineAsset)
ZE_REGISTER(QualitySettingsAsset)
ZE_REGISTER(ShaderVariantCollection)

namespace {
struct QualityState {
    std::vector<QualityLevel> levels;
    int current = 0;
    int changes = 0;
    Ref<RenderPipelineAsset> defaultPipeline;
};
// A function-local static is built on first use, so the state exists whichever source file's
// static initialisers run first.
QualityState& Q() {
    static QualityState q;
    return q;
}
const int kResetHook = Runtime::AddResetHook([] { QualitySettings::Reset(); });
}  // namespace

// With three levels an initialLevel of 5 becomes 2 and -1 becomes 0. An empty list leaves index 0,
// which names no level, so readers must still check the range. Nothing is logged and changeCount()
// does not move.
void QualitySettings::SetLevels(std::vector<QualityLevel> levels, int initialLevel) {
    QualityState& q = Q();
    q.levels = std::move(levels);
    q.current = q.levels.empty() ? 0 : std::clamp(initialLevel, 0, static_cast<int>(q.levels.size()) - 1);
}

// On failure the levels already set stay in place. On success they are copied, so a later
// SetRenderPipeline changes this state and not the asset's list.
bool QualitySettings::LoadLevels(const std::string& contentPath) {
    auto* asset = Assets::Load<QualitySettingsAsset>(contentPath);
    if (!asset) {
        Debug::LogError(contentPath + ": no quality settings could be read from it");
        return false;
    }
    SetLevels(asset->levels, asset->defaultLevel);
    return true;
}

const std::vector<QualityLevel>& QualitySettings::levels() { return Q().levels; }

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (auto& l : Q().levels) out.push_back(l.name);
    return out;
}

int QualitySettings::GetQualityLevel() { return Q().current; }

// The second argument is ignored. Choosing the current level again returns before the count and
// the log.
void QualitySettings::SetQualityLevel(int index, bool) {
    QualityState& q = Q();
    ZE_RETURN_IF(index < 0 || index >= static_cast<int>(q.levels.size()), Warning,
                 LogTag{"QualitySettings.SetQualityLevel"},
                 Format("there is no quality level {0} ({1} levels)", index, static_cast<int>(q.levels.size())));
    if (index == q.current) return;
    q.current = index;
    ++q.changes;
    // Looked up after the index has moved, so the log names the new level's pipeline, or the
    // default when that level has none.
    RenderPipelineAsset* p = renderPipeline();
    Debug::Log(kPipeline, "" + (p ? p->name() : std::string("none")));
}

RenderPipelineAsset* QualitySettings::renderPipeline() {
    QualityState& q = Q();
    if (q.current >= 0 && q.current < static_cast<int>(q.levels.size()))
        if (RenderPipelineAsset* p = q.levels[static_cast<size_t>(q.current)].renderPipeline.get()) return p;
    return q.defaultPipeline.get();
}

// Changes only the current level's entry; without levels it does nothing, and the default pipeline
// is not touched.
void QualitySettings::SetRenderPipeline(RenderPipelineAsset* pipeline) {
    QualityState& q = Q();
    if (q.current >= 0 && q.current < static_cast<int>(q.levels.size()))
        q.levels[static_cast<size_t>(q.current)].renderPipeline = Ref<RenderPipelineAsset>(pipeline);
}

int QualitySettings::changeCount() { return Q().changes; }
// Replaces the whole state, so the default pipeline and the change count go along with the levels.
void QualitySettings::Reset() { Q() = QualityState{}; }

RenderPipelineAsset* GraphicsSettings::defaultRenderPipeline() { return Q().defaultPipeline.get(); }
void GraphicsSettings::SetDefaultRenderPipeline(RenderPipelineAsset* pipeline) {
    Q().defaultPipeline = Ref<RenderPipelineAsset>(pipeline);
}

}  // namespace Engine
