/*
 * A data component: a reflection visitor reaches the text reference and the version record, and
 * other code reads the record through a const accessor.
 */
#pragma once
// Holds the build's version data beside a text field; nothing writes the field.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class UIVersionText : public Engine::Behaviour {
    ZE_OBJECT(UIVersionText, "UIVersionText", Engine::Behaviour)

public:
    struct VersionInfo {
        std::string version;
        std::string buildNumber;
        int switchVersion = 0;
        int androidVersion = 0;

        // Lets a visitor descend into the record when the outer Reflect passes it _versionInfo.
        template <class V>
        void Reflect(V& v) {
            v("version", version);
            v("buildNumber", buildNumber);
            v("switchVersion", switchVersion);
            v("androidVersion", androidVersion);
        }
    };

    Engine::Ref<Engine::Text> textField;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("textField", textField);
        v("_versionInfo", _versionInfo);
    }

    const VersionInfo& versionInfo() const { return _versionInfo; }

private:
    // There is no setter, so values other than the defaults come in through Reflect.
    VersionInfo _versionInfo;
};
