#pragma once
// The touch navigation: record and clear as buttons beside the instrument, and the save control
// bound to OnTapSave in the screen. The record button shows whether the jam is recording.
#include "engine/core/Ref.h"
#include "engine/core/math/Rect.h"
#include "engine/loc/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "jam/navigation/JamModeNavigationBase.h"

namespace Engine {
class Camera;
}

namespace Zephyn::UI {
class ZephynUIButton;
}

namespace Zephyn::JamMode {

class JamModeNavigationNormal : public JamModeNavigationBase {
    ZE_OBJECT(JamModeNavigationNormal, "Zephyn.JamMode.JamModeNavigationNormal", JamModeNavigationBase)

public:
    // Authored captions: the record button idle, the clear button, the record button recording.
    Engine::LocalizedString localizedRecord;
    Engine::LocalizedString localizedClear;
    Engine::LocalizedString localizedRecording;
    // Authored; any may be null.
    Engine::Ref<UI::ZephynUIButton> recordButton;
    Engine::Ref<UI::ZephynUIButton> clearButton;
    Engine::Ref<Engine::Image> recordButtonImage;

    template <class V>
    void Reflect(V& v) {
        JamModeNavigationBase::Reflect(v);
        v("localizedRecord", localizedRecord);
        v("localizedClear", localizedClear);
        v("localizedRecording", localizedRecording);
        v("recordButton", recordButton);
        v("clearButton", clearButton);
        v("recordButtonImage", recordButtonImage);
    }

    // The base's set-up, then the buttons' releases bound (replacing what they held) and their
    // captions written in the current locale.
    void Init(JamModeHandler* jamModeHandler) override;
    // Recording: its caption in white on red; idle: black on white. Either way the button bounces.
    void SetRecordButtonIsRecording(bool state) override;

    // Recording on when off, off when on.
    void OnTapRecord();
    // Clears the current recording, when there is one.
    void OnTapClear();
    // Hands over to the save sequence (the handler ignores it early in the jam).
    void OnTapSave();

    Engine::RectTransform* _rectTransform() const { return GetComponent<Engine::RectTransform>(); }
    // The rectangle's corners in screen points: placed at its top-left corner, sized top right minus
    // bottom left.
    static Engine::Rect GetScreenPositionFromRect(const Engine::RectTransform* rt, const Engine::Camera* camera);
};

}  // namespace Zephyn::JamMode
