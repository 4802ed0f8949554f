#pragma once
// The choices of a scale control: scales across the screen's width, root notes up its height.
#include <vector>

#include "audio/ScaleObject.h"
#include "audio/SettingsObjectBase.h"
#include "engine/core/Ref.h"

namespace Zephyn::AudioSystem {

class SettingsObjectScale : public SettingsObjectBase {
    ZE_OBJECT(SettingsObjectScale, "Zephyn.AudioSystem.SettingsObjectScale", SettingsObjectBase)

public:
    std::vector<Engine::Ref<ScaleObject>> scales;
    std::vector<int> rootNotes;

    template <class V>
    void Reflect(V& v) {
        SettingsObjectBase::Reflect(v);
        v("scales", scales);
        v("rootNotes", rootNotes);
    }
};

}  // namespace Zephyn::AudioSystem
