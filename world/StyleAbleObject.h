#pragma once
// Style bindings of scene objects: which of a planet style's materials a renderer takes. They serve
// the authoring of planet scenes; nothing applies them while the game runs.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "world/PlanetMaterialStyleType.h"

namespace Zephyn {

class PlanetStyleObject;

class StyleAbleObject : public Engine::Behaviour {
    ZE_OBJECT(StyleAbleObject, "Zephyn.StyleAbleObject", Engine::Behaviour)

public:
    struct StyleTarget {
        // Kept for content; the material list follows the order of the targets instead.
        int materialIndex = 0;
        PlanetMaterialStyleType styleTarget = PlanetMaterialStyleType::BlockSurface;
        template <class V>
        void Reflect(V& v) {
            v("materialIndex", materialIndex);
            v("styleTarget", styleTarget);
        }
    };

    std::vector<StyleTarget> styleTarget;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("styleTarget", styleTarget);
    }

    // The renderer's materials become the style's material of each target's kind, in target order.
    // Nothing without a style or a renderer.
    virtual void SetStyle(PlanetStyleObject* currentStyle);

protected:
    Engine::Renderer* FindRenderer();
    Engine::Ref<Engine::Renderer> _renderer;
};

// The top of a puzzle cell: one look for a cell the path can pass, another for one it cannot.
class StyleAbleObjectBlockSurface : public StyleAbleObject {
    ZE_OBJECT(StyleAbleObjectBlockSurface, "Zephyn.StyleAbleObjectBlockSurface", StyleAbleObject)

public:
    StyleTarget blockStyleActive;
    StyleTarget blockStyleInActive;

    template <class V>
    void Reflect(V& v) {
        StyleAbleObject::Reflect(v);
        v("blockStyleActive", blockStyleActive);
        v("blockStyleInActive", blockStyleInActive);
    }

    // The nearest grid cube on the object or above it (inactive ones included) decides; without
    // one it logs and keeps its material.
    void SetStyle(PlanetStyleObject* currentStyle) override;
};

}  // namespace Zephyn
