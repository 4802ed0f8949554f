#pragma once
// The four pads of an effect instrument, two by two: holding pad i bends the mix by the effect's
// preset i, sent again as a held note on every sixteenth; letting go restores the rest values.
// The pads are authored and reused by every jam.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/math/Rect.h"
#include "engine/ui/RectTransform.h"
#include "jam/interfaces/JamModeInputInterfaceBase.h"

namespace Zephyn::JamMode {

class JamModeInputButton;
class JamModeObjectEffect;

class JamModeInputInterfaceEffect : public JamModeInputInterfaceBase {
    ZE_OBJECT(JamModeInputInterfaceEffect, "Zephyn.JamMode.JamModeInputInterfaceEffect", JamModeInputInterfaceBase)

public:
    // Authored: the pads in grid order, and the area they share.
    std::vector<Engine::Ref<JamModeInputButton>> buttons;
    Engine::Ref<Engine::RectTransform> buttonParent;

    template <class V>
    void Reflect(V& v) {
        JamModeInputInterfaceBase::Reflect(v);
        v("buttons", buttons);
        v("buttonParent", buttonParent);
    }

    void Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObject) override;
    // Stops listening, then a note-off for each pad: every parameter back at rest.
    void Disable() override;
    void PingNote(int index) override;
    void NoteOn(int buttonIndex) override;
    void NoteOff(int buttonIndex) override;
    void NoteDown(int buttonIndex);
    // Slides the pads out; they come back only with the next set-up.
    void Hide() override;
    void Show() override;

    // The pads of the current set-up; empty after Hide.
    const std::vector<Engine::Ref<JamModeInputButton>>& Buttons() const { return _buttons; }
    Engine::Rect Rect() const;

protected:
    void OnTick16() override;

private:
    Engine::Ref<JamModeObjectEffect> _jamModeObjectEffect;
    std::vector<Engine::Ref<JamModeInputButton>> _buttons;
};

}  // namespace Zephyn::JamMode
