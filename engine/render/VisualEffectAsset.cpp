/*
 * Looks effect descriptions up by name, remembering hits and misses, and bounds the numbers in a
 * settings record. The two halves are not linked: Find returns the asset with its settings as
 * loaded, so a caller that wants bounded numbers calls Checked itself.
 */
#include "engine/render/VisualEffectAsset.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/content/Assets.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"

namespace Engine {

ZE_REGISTER(VisualEffectAsset)

namespace {
// NaN would pass through clamp, so non-finite input takes the fallback instead of a range end: an
// infinite lifetime becomes 1, while 1000 becomes 600.
float Finite(float v, float fallback, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
Vector3 Finite(const Vector3& v) {
    return {Finite(v.x, 0, -1e4f, 1e4f), Finite(v.y, 0, -1e4f, 1e4f), Finite(v.z, 0, -1e4f, 1e4f)};
}
Color Finite(const Color& c) {
    return {Finite(c.r, 1, 0, 16), Finite(c.g, 1, 0, 16), Finite(c.b, 1, 0, 16), Finite(c.a, 1, 0, 1)};
}

std::map<std::string, Ref<VisualEffectAsset>>& Found() {
    static std::map<std::string, Ref<VisualEffectAsset>> found;
    return found;
}
std::map<std::string, bool>& Missing() {
    static std::map<std::string, bool> missing;
    return missing;
}
// Without this hook a name once missing would stay missing for the life of the process, even after
// a file for it had been written.
const int kResetHook = Runtime::AddResetHook([] {
    Found().clear();
    Missing().clear();
});
}  // namespace

ParticleSettings ParticleSettings::Checked() const {
    // Starts from the defaults and fills in field by field, so a field added to the struct but not
    // here would silently come back as its default.
    ParticleSettings c;
    c.maxParticles = std::clamp(maxParticles, 0, kMaxParticles);
    c.rate = Finite(rate, 0, 0, 1e5f);
    c.burstCount = std::clamp(burstCount, 0, kMaxParticles);
    c.burstOnPlay = burstOnPlay;
    c.burstEvent = burstEvent;
    c.emitWhileBool = emitWhileBool;
    c.emitWhileFloat = emitWhileFloat;
    c.lifetime = Finite(lifetime, 1, 1.0f / 120.0f, 600);
    c.lifetimeRandom = Finite(lifetimeRandom, 0, 0, 600);
    c.speed = Finite(speed, 0, -1e4f, 1e4f);
    c.speedRandom = Finite(speedRandom, 0, 0, 1e4f);
    c.direction = Finite(direction);
    c.directionProperty = directionProperty;
    c.spread = Finite(spread, 0, 0, 1);
    c.shapeRadius = Finite(shapeRadius, 0, 0, 1e4f);
    c.gravity = Finite(gravity);
    c.sizeStart = Finite(sizeStart, 0.2f, 0, 1e4f);
    c.sizeEnd = Finite(sizeEnd, 0, 0, 1e4f);
    c.colorStart = Finite(colorStart);
    c.colorEnd = Finite(colorEnd);
    c.colorProperty = colorProperty;
    return c;
}

const VisualEffectAsset* VisualEffectAsset::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    // An entry whose Ref has become null falls through and is loaded again; only a failed load
    // puts a name in Missing.
    if (auto it = Found().find(name); it != Found().end())
        if (VisualEffectAsset* asset = it->second.get()) return asset;
    if (Missing().count(name)) return nullptr;
    // Assets::Load logs a missing or bad file itself, once, here.
    VisualEffectAsset* asset = Assets::Load<VisualEffectAsset>("render/effects/" + name + ".asset.json");
    if (!asset) {
        Missing()[name] = true;
        return nullptr;
    }
    Found()[name] = Ref<VisualEffectAsset>(asset);
    return asset;
}

}  // namespace Engine
