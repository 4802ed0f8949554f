#pragma once
// Light: a light source as data (type, colour, intensity, shadows); a directional light shines
// along its object's forward.
#include "engine/core/Behaviour.h"
#include "engine/core/math/Color.h"

namespace Engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
    ZE_OBJECT(Light, "Engine.Light", Behaviour)

public:
    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        // "type" names the component itself in content files.
        v("lightType", type);
        v("color", color);
        v("intensity", intensity);
        v("range", range);
        v("spotAngle", spotAngle);
        v("shadows", shadows);
        v("shadowStrength", shadowStrength);
    }
};

}  // namespace Engine
