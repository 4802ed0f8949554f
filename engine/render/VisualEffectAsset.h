#pragma once
// What a visual effect graph draws: one emitter of camera-facing particles, as content describes
// it. A VisualEffect names its graph; the window back end finds the description at
// "render/effects/<name>.asset.json" and simulates it. Headless nothing reads these.
//
// {"type": "Engine.VisualEffectAsset", "name": "Sparkle", "rate": 20, "burstCount": 12,
//  "lifetime": 0.8, "speed": 1.5, "sizeStart": 0.2, "sizeEnd": 0, "colorStart": [1, 1, 1, 1],
//  "colorEnd": [1, 1, 1, 0], "emitWhileBool": "IsSelected"}
#include <string>

#include "engine/content/ScriptableObject.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

// The emitter's numbers, kept apart from the asset so the simulation can hold a checked copy.
struct ParticleSettings {
    // Live particles at most; a burst or rate beyond it drops the newest.
    int maxParticles = 256;
    // Particles a second while the effect emits.
    float rate = 0.0f;
    // Particles at once when the effect plays (burstOnPlay) and on each event named burstEvent.
    int burstCount = 0;
    bool burstOnPlay = false;
    std::string burstEvent = "OnPlay";
    // When set, the rate only runs while this bool property is true / this float property is
    // above zero; empty: while the effect plays.
    std::string emitWhileBool;
    std::string emitWhileFloat;
    // Seconds each particle lives: lifetime plus up to lifetimeRandom more.
    float lifetime = 1.0f;
    float lifetimeRandom = 0.0f;
    // World units a second along direction, plus up to speedRandom more.
    float speed = 1.0f;
    float speedRandom = 0.0f;
    Vector3 direction{0, 1, 0};
    // A Vector3 property that replaces direction when set ("PushDirection").
    std::string directionProperty;
    // 0 every particle leaves along direction, 1 in any direction at all.
    float spread = 0.3f;
    // Particles start inside a sphere of this radius around the effect (world units).
    float shapeRadius = 0.0f;
    // World units a second squared.
    Vector3 gravity{0, 0, 0};
    // Edge length in world units, from birth to death (linear).
    float sizeStart = 0.2f;
    float sizeEnd = 0.0f;
    // Colour from birth to death (linear).
    Color colorStart = Color::white;
    Color colorEnd = Color(1, 1, 1, 0);
    // A Vector4 (colour) property that replaces colorStart's and colorEnd's rgb when set ("Color1").
    std::string colorProperty;

    template <class V>
    void Reflect(V& v) {
        v("maxParticles", maxParticles);
        v("rate", rate);
        v("burstCount", burstCount);
        v("burstOnPlay", burstOnPlay);
        v("burstEvent", burstEvent);
        v("emitWhileBool", emitWhileBool);
        v("emitWhileFloat", emitWhileFloat);
        v("lifetime", lifetime);
        v("lifetimeRandom", lifetimeRandom);
        v("speed", speed);
        v("speedRandom", speedRandom);
        v("direction", direction);
        v("directionProperty", directionProperty);
        v("spread", spread);
        v("shapeRadius", shapeRadius);
        v("gravity", gravity);
        v("sizeStart", sizeStart);
        v("sizeEnd", sizeEnd);
        v("colorStart", colorStart);
        v("colorEnd", colorEnd);
        v("colorProperty", colorProperty);
    }

    static constexpr int kMaxParticles = 4096;

    // A copy with every number finite and in range (counts 0..kMaxParticles, times and sizes not
    // negative, lifetime at least a frame, spread 0..1), for content that says otherwise.
    ParticleSettings Checked() const;
};

class VisualEffectAsset : public ScriptableObject {
    ZE_OBJECT(VisualEffectAsset, "Engine.VisualEffectAsset", ScriptableObject)

public:
    // Read from the asset's own keys, not a nested record.
    ParticleSettings settings;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        settings.Reflect(v);
    }

    // The description of the graph named name, loaded once from "render/effects/<name>.asset.json";
    // null for an empty name or one without a description (logged once per name).
    static const VisualEffectAsset* Find(const std::string& name);
};

}  // namespace Engine
