/*
 * Declares an interface whose pads are made from a template at set-up, not authored one by one.
 * Init fills the pad list from the kit, and PingNote, Hide and Show then work on that list.
 */
#pragma once
// The pads of a percussion kit: one square touch pad per instrument of the kit, in one row.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "jam/interfaces/JamModeInputInterfaceBase.h"

namespace Zephyn::JamMode {

class JamModeInputButton;
class JamModeObjectPercussion;

class JamModeInputInterfacePercussion : public JamModeInputInterfaceBase {
    ZE_OBJECT(JamModeInputInterfacePercussion, "Zephyn.JamMode.JamModeInputInterfacePercussion", JamModeInputInterfaceBase)

public:
    // Authored; null builds no pads.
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

    const std::vector<Engine::Ref<JamModeInputButton>>& Buttons() const { return _buttons; }

protected:
    // Only recorded notes are pinged on a sixteenth; a held pad sends nothing more.
    void OnTick16() override { PingRecordedNotes(); }

private:
    // Null when the jam object of the last Init was not a percussion kit.
    Engine::Ref<JamModeObjectPercussion> _jamModeObjectPercussion;
    // In instrument order; a new Init with a kit replaces them.
    std::vector<Engine::Ref<JamModeInputButton>> _buttons;
    // Fetched again by each Init; when null, the pads are sized from an empty rectangle.
    Engine::Ref<Engine::RectTransform> _rectTransform;
};

}  // namespace Zephyn::JamMode
