#pragma once
// The instrument's name on a jam screen.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Zephyn::JamMode {

class JamModeHandler;
class JamModeObjectBase;

class JamModeObjectInfo : public Engine::Behaviour {
    ZE_OBJECT(JamModeObjectInfo, "Zephyn.JamMode.JamModeObjectInfo", Engine::Behaviour)

public:
    // Authored; may be null.
    Engine::Ref<Engine::Text> nameText;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("nameText", nameText);
    }

    // Shows the instrument's name in the current locale.
    void Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObject);
};

}  // namespace Zephyn::JamMode
