#pragma once
// The gamepad layout that plays any jam instrument kind: the instrument's notes lie on direction
// buttons pressed by the left stick or the d-pad, a chromatic instrument offers a second set while
// a shoulder button is held, the stick also nudges a small cursor, and the primary button plays a
// random note of the instrument. Live notes play on the jam mixer group with a soft haptic; an
// effect instrument also sends its held-note and note-off events.
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/loc/Localization.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/input/RemoteReceivers.h"
#include "foundation/utilities/Ticker.h"
#include "jam/interfaces/JamModeInputInterfaceBase.h"

namespace Zephyn::JamMode {

class JamModeControllerInputButton;
class JamModeObjectChromatic;
class JamModeObjectEffect;
class JamModeObjectPercussion;
class JamModeObjectString;

class JamModeInputInterfaceController : public JamModeInputInterfaceBase, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(JamModeInputInterfaceController, "Zephyn.JamMode.JamModeInputInterfaceController", JamModeInputInterfaceBase)

public:
    using Buttons = std::vector<Engine::Ref<JamModeControllerInputButton>>;

    // Authored: the first and the second set of direction buttons; entries may be null.
    Buttons initialButtons;
    Buttons alternateButtons;
    // Authored: the marker the stick moves; may be null.
    Engine::Ref<Engine::RectTransform> cursor;
    // The cursor's reach, in UI units.
    float cursorMoveDistance = 40.0f;
    // Authored: the second set's caption and the images tinted with it.
    Engine::Ref<Engine::Text> alternateText;
    std::vector<Engine::Ref<Engine::VectorImage>> alternateImages;
    // Authored: the panels holding the two sets, and the panel shown while a second set is offered.
    Engine::Ref<Engine::RectTransform> initialInterface;
    Engine::Ref<Engine::RectTransform> alternateInterface;
    Engine::Ref<Engine::RectTransform> alternatePanel;
    Engine::LocalizedString alternateString;

    template <class V>
    void Reflect(V& v) {
        JamModeInputInterfaceBase::Reflect(v);
        v("initialButtons", initialButtons);
        v("alternateButtons", alternateButtons);
        v("cursor", cursor);
        v("cursorMoveDistance", cursorMoveDistance);
        v("alternateText", alternateText);
        v("alternateImages", alternateImages);
        v("initialInterface", initialInterface);
        v("alternateInterface", alternateInterface);
        v("alternatePanel", alternatePanel);
        v("alternateString", alternateString);
    }

    void Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObject) override;
    // Stops listening to the tick and to the controller, the direction buttons included.
    void Disable() override;
    void PingNote(int index) override;
    void NoteOn(int buttonIndex) override;
    // Effect instruments only.
    void NoteOff(int buttonIndex) override;
    void NoteDown(int buttonIndex);
    void Hide() override;
    // The buttons slide in, the cursor returns after 2.5 s, and the controller is listened to.
    void Show() override;

    // Shoulder buttons switch sets; the primary button plays a random note until released.
    void OnControllerButton(XPlatButton button, bool state) override;
    // The stick sets where the cursor heads.
    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;

    // The second set active (state) or the first; nothing while no second set is offered.
    void SetAlternateState(bool state, bool instant);
    void SetAlternateEnabled(bool state);
    // Every direction button off and out of the layout.
    void HideAllInputButtons();
    void CreateInterfaceChromatic(JamModeObjectChromatic* chromatic);
    void CreateInterfacePercussion(JamModeObjectPercussion* percussion);
    void CreateInterfaceEffect(JamModeObjectEffect* effect);
    void CreateInterfaceString(JamModeObjectString* string);

    // The direction buttons in use.
    const Buttons& InputButtons() const { return _buttons; }
    const std::vector<int>& CurrentAvailableNotes() const { return _currentAvailableNotes; }
    Engine::Vector2 CursorMoveTarget() const { return _cursorMoveTarget; }
    bool RecordsNoteOff() const { return _recordNoteOff; }
    bool AlternateEnabled() const { return _alternateEnabled; }

    // Moves the cursor.
    void Update() override;

protected:
    void OnTick16() override;

private:
    Heddlow::Utilities::Ticker::Tracker& AlternateTween();
    Heddlow::Utilities::Ticker::Tracker& CursorTracker();
    // Button from the set, set up for the note and switched on; false when there is none.
    bool UseButton(JamModeControllerInputButton* button, int note);
    void DetachAllButtons();
    void SetCursorActive(bool state) const;

    Engine::Ref<JamModeObjectBase> _jamModeObjectBase;
    Buttons _buttons;
    Engine::Vector2 _cursorMoveTarget;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _alternateTween;
    bool _recordNoteOff = false;
    bool _alternateEnabled = false;
    std::vector<int> _currentAvailableNotes;
    Engine::Vector2 _normalInterfaceInitialPosition;
    Engine::Vector2 _alternateInterfaceInitialPosition;
    // The cursor's return after a show; a hide before then keeps it away.
    std::optional<Heddlow::Utilities::Ticker::Tracker> _cursorTracker;
};

}  // namespace Zephyn::JamMode
