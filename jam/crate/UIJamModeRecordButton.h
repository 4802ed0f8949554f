#pragma once
// One record in the crate: a planet's jam, locked until the planet is completed. An unlocked
// record shows its instrument's cover; focused, it lifts out of its line and opens its info panel
// with the load button, which opens jam mode on that planet.
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/loc/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {
class PlanetDataObject;
class SunSystemDataObject;
namespace AudioSystem {
class AudioEventTrigger;
}
}  // namespace Zephyn

namespace Zephyn::UI {

class UIRecordCrateController;
class ZephynUIButton;

class UIJamModeRecordButton : public Engine::Behaviour {
    ZE_OBJECT(UIJamModeRecordButton, "Zephyn.UI.UIJamModeRecordButton", Engine::Behaviour)

public:
    // Authored; any may be null.
    Engine::Ref<ZephynUIButton> button;
    Engine::Ref<Engine::RawImage> recordCoverImage;
    Engine::Ref<Engine::RectTransform> recordPanel;
    Engine::Ref<Engine::RectTransform> maskRect;
    Engine::Ref<Engine::Text> infoText;
    Engine::Ref<Engine::RectTransform> infoPanel;
    Engine::Ref<ZephynUIButton> loadButton;
    // Triggers "Show" and "Hide".
    Engine::Ref<Engine::Animator> loadingAnimator;
    Engine::Ref<AudioSystem::AudioEventTrigger> selectTrigger;
    // Added on first focus when not authored.
    Engine::Ref<Engine::Canvas> canvas;
    Engine::LocalizedString loadString;
    // The resting anchored position in the line, and the depth while not focused.
    Engine::Vector2 idlePosition;
    int layerIndex = 0;
    // Picks the portrait column of the layout targets.
    bool isPortraitButton = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("button", button);
        v("recordCoverImage", recordCoverImage);
        v("recordPanel", recordPanel);
        v("maskRect", maskRect);
        v("infoText", infoText);
        v("infoPanel", infoPanel);
        v("loadButton", loadButton);
        v("loadingAnimator", loadingAnimator);
        v("selectTrigger", selectTrigger);
        v("canvas", canvas);
        v("loadString", loadString);
        v("idlePosition", idlePosition);
        v("layerIndex", layerIndex);
        v("isPortraitButton", isPortraitButton);
    }

    static const char* const ShowTrigger;
    static const char* const HideTrigger;

    Engine::Vector2 InfoPanelPositionActive() const;
    Engine::Vector2 InfoPanelPositionInActive() const;
    Engine::Vector2 MaskPanelPositionActive() const;
    Engine::Vector2 MaskPanelPositionInActive() const;
    Engine::Vector2 RecordPanelSizeTarget() const;
    Engine::Vector2 MaskPanelSizeTargetActive() const;
    Engine::Vector2 MaskPanelSizeTargetInActive() const;

    // Binds the record to its planet once: caption, load button and look. A planet without a jam
    // instrument is logged and its record has no caption.
    void Init(UIRecordCrateController* controller, SunSystemDataObject* sunSystemData, PlanetDataObject* planetDataObject);
    // Unlocked when the planet is completed: then it takes taps and shows its cover.
    void UpdateIsUnlocked();
    // Lifts the record out (true) or lays it back; ignored while the crate is loading a record.
    void SetIsFocussed(bool state);
    // Only while focused: asks the crate to open this record.
    void LoadRecord();

    bool IsUnlocked() const { return _isUnlocked; }
    bool IsFocussed() const { return _isFocussed; }
    PlanetDataObject* Planet() const { return _planetDataObject.get(); }
    SunSystemDataObject* SunSystemData() const { return _sunSystemData.get(); }
    Engine::RectTransform* Rectangle() const { return Engine::RectTransform::Of(gameObject()); }

private:
    // The localised caption; "{A} " and the controller's sprite in front in the controller mode.
    void SetLoadCaption();
    Heddlow::Utilities::Ticker::Tracker& FocusTracker();

    bool _isUnlocked = false;
    Engine::Ref<UIRecordCrateController> _recordCrateController;
    Engine::Ref<PlanetDataObject> _planetDataObject;
    Engine::Ref<SunSystemDataObject> _sunSystemData;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _focusTracker;
    bool _isFocussed = false;
};

}  // namespace Zephyn::UI
