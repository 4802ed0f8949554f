#pragma once
// A preset of the two orientation groups of compositions that a planet style can start from when
// it is authored; nothing reads it while the game runs.
#include "engine/content/ScriptableObject.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn {

class CompositionSettingsObject : public Engine::ScriptableObject {
    ZE_OBJECT(CompositionSettingsObject, "Zephyn.CompositionSettingsObject", Engine::ScriptableObject)

public:
    PlanetStyleObject::CompositionSettingsAspectGroup compositionSettingsPortrait;
    PlanetStyleObject::CompositionSettingsAspectGroup compositionSettingsWide;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("compositionSettingsPortrait", compositionSettingsPortrait);
        v("compositionSettingsWide", compositionSettingsWide);
    }
};

}  // namespace Zephyn
