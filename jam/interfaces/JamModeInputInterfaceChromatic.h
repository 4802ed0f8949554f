#pragma once
// The keys of a chromatic instrument: one touch button per note of the jam object, in one row
// that fills the interface's width, each playing its note on the object's sampled instrument.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/math/Rect.h"
#include "engine/ui/RectTransform.h"
#include "jam/interfaces/JamModeInputInterfaceBase.h"

namespace Zephyn::JamMode {

class JamModeInputButton;
class JamModeObjectChromatic;

class JamModeInputInterfaceChromatic : public JamModeInputInterfaceBase {
    ZE_OBJECT(JamModeInputInterfaceChromatic, "Zephyn.JamMode.JamModeInputInterfaceChromatic", JamModeInputInterfaceBase)

public:
    // Authored; null builds no keys.
    Engine::Ref<JamModeInputButton> jamModeInputButtonTemplate;

    template <class V>
    void Reflect(V& v) {
        JamModeInputInterfaceBase::Reflect(v);
        v("jamModeInputButtonTemplate", jamModeInputButtonTemplate);
    }

    void Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObject) override;
    void Disable() override;
    void PingNote(int index) override;
    void NoteOn(int buttonIndex) override;
    void Hide() override;
    void Show() override;

    // The keys of the current set-up, left to right.
    const std::vector<Engine::Ref<JamModeInputButton>>& Buttons() const { return _buttons; }
    Engine::RectTransform* RectTransform() const;
    Engine::Rect Rect() const;

protected:
    void OnTick16() override { PingRecordedNotes(); }

private:
    Engine::Ref<JamModeObjectChromatic> _jamModeObjectChromatic;
    std::vector<Engine::Ref<JamModeInputButton>> _buttons;
};

}  // namespace Zephyn::JamMode
