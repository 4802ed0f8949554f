#pragma once
// The strings of a string instrument: one vertical string per entry of the jam object, side by
// side with a margin at each end, played by a tap or by sweeping a finger across them. Strings
// ping neither keys nor the instrument model; a recorded note plucks the first string of its note.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/math/Rect.h"
#include "engine/ui/RectTransform.h"
#include "jam/interfaces/JamModeInputInterfaceBase.h"

namespace Zephyn::JamMode {

class JamModeInputString;
class JamModeObjectString;

class JamModeInputInterfaceStrings : public JamModeInputInterfaceBase {
    ZE_OBJECT(JamModeInputInterfaceStrings, "Zephyn.JamMode.JamModeInputInterfaceStrings", JamModeInputInterfaceBase)

public:
    // Authored; null builds no strings.
    Engine::Ref<JamModeInputString> stringInputTemplate;
    // Authored, not read.
    Engine::Ref<Engine::RectTransform> stringsHolder;
    // Authored: the strings are made under it and it is what slides; without it the strings go
    // under the interface and nothing slides.
    Engine::Ref<Engine::RectTransform> interfaceHolder;

    template <class V>
    void Reflect(V& v) {
        JamModeInputInterfaceBase::Reflect(v);
        v("stringInputTemplate", stringInputTemplate);
        v("stringsHolder", stringsHolder);
        v("interfaceHolder", interfaceHolder);
    }

    void Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObject) override;
    void Disable() override;
    void PingNote(int index) override;
    void NoteOn(int buttonIndex) override;
    // Slides the holder two screen heights down over 0.5 s.
    void Hide() override;
    // Slides the holder up from two screen heights below over 0.75 s.
    void Show() override;

    // The strings of the current set-up, left to right.
    const std::vector<Engine::Ref<JamModeInputString>>& Strings() const { return _strings; }
    Engine::RectTransform* RectTransform() const;
    Engine::Rect Rect() const;

protected:
    void OnTick16() override;

private:
    Engine::Ref<JamModeObjectString> _jamModeObjectString;
    std::vector<Engine::Ref<JamModeInputString>> _strings;
};

}  // namespace Zephyn::JamMode
