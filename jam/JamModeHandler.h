#pragma once
// The one controller of jam mode: it picks the jam screen of the orientation, the input interface
// that suits the instrument and the input device, and the navigation; sets them up with the
// recorder; switches recording; hides the jam controls; hands over to the save sequence; and keeps
// where the game returns after the save. The jam state drives it.
//
// The screen a jam was set up on is the one it addresses until the jam ends. When the orientation
// or the input mode changes mid-jam, the parts of the old choice are switched off and the new
// choice is set up on the same recording, in the next frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/input/KeyCode.h"
#include "jam/JamModeInterfaceGroup.h"
#include "jam/Recorder.h"
#include "jam/interfaces/JamModeInputInterfaceBase.h"

namespace Zephyn::JamMode {

class JamModeInstrumentFeedback;
class JamModeNavigationBase;
class JamModeObjectBase;

class JamModeHandler : public Engine::Behaviour {
    ZE_OBJECT(JamModeHandler, "Zephyn.JamMode.JamModeHandler", Engine::Behaviour)

public:
    enum class ExitLocations { PlanetSelect = 0, SunSelect = 1 };

    // Authored: the portrait and the wide jam screens.
    Engine::Ref<JamModeInterfaceGroup> interfaceTall;
    Engine::Ref<JamModeInterfaceGroup> interfaceWide;
    // Forces the controller interface and the wide screen.
    bool debugForceController = false;
    // Button i of the touch interfaces is also played by keys[i].
    std::vector<Engine::KeyCode> keys;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("interfaceTall", interfaceTall);
        v("interfaceWide", interfaceWide);
        v("debugForceController", debugForceController);
        v("keys", keys);
    }

    // The scene's handler; null before one is created.
    static JamModeHandler* Instance();

    // Sets jam mode up for the instrument (may be null) on the current planet.
    void Init(JamModeObjectBase* jamModeObject);
    // Shows the jam screen, or disables the interface, model, ring and recorder watch and hides
    // both screens.
    void SetIsActive(bool state);
    void SetIsRecording(bool state);
    // In jam mode, from 2 s of state time on: recording off, the controls hidden, and the save
    // sequence. Elsewhere and earlier: nothing.
    void SaveAndContinue();
    // While active: hides the interface, the playback ring and the navigation.
    void HideUI();
    // Clears the events of the current recording, when there is one.
    void ClearRecording();
    // The navigation's clear control on.
    void SetClearActive();
    void RegisterJamModel(JamModeInstrumentFeedback* instrumentFeedback);

    // The screen and navigation in use: the ones the jam was set up on while it is set up, else
    // those of the present orientation and input mode.
    JamModeInterfaceGroup* Interface() const;
    JamModeNavigationBase* Navigation() const;
    bool SaveIsActive() const;
    // The play head's position in the screen in use, normalised; zero when there is none or its
    // length is 1e-5 or less.
    Engine::Vector3 GetPlayHeadDirection() const;
    ExitLocations ExitLocation() const { return _exitLocation; }
    void SetExitLocation(ExitLocations exitLocation) { _exitLocation = exitLocation; }

    // The controller interface under the controller layout, else the interface of the instrument's
    // kind, else the screen's first interface; null when the screen has none of them.
    JamModeInputInterfaceBase* GetInterfaceForJamObject() const;
    // The first interface of the screen in use that is a T, or null (logged by type name).
    template <class T>
    T* GetInterfaceOfType() const {
        return InterfaceOfType<T>(Interface());
    }
    // Shows the tall screen's object exactly when state is false and the wide one's when it is
    // true; nothing when state is what was applied last, unless forced.
    void SetLandscape(bool state, bool force);
    // Nothing calls it.
    void LoadJam() {}

    JamModeInputInterfaceBase* CurrentInterface() const { return _currentInterface.get(); }
    bool IsRecording() const { return _isRecording; }
    JamModeObjectBase* JamModeObject() const { return _jamModeObject.get(); }
    const std::shared_ptr<Recorder::Recording>& CurrentRecording() const { return _currentRecording; }
    // The instrument model of the current planet's core; null when it has none. A core spawns its
    // model once, so the model registered last may belong to another planet.
    JamModeInstrumentFeedback* InstrumentFeedback() const;
    bool IsActive() const { return _isActive; }
    // From Init until the jam screen is switched off.
    bool IsSetUp() const { return _isSetUp; }

    void Awake() override;
    // While active: follows the orientation, and the input mode.
    void Update() override;
    void OnDestroy() override;

private:
    bool ControllerRule() const;
    // The screen and navigation of the present orientation and input mode.
    JamModeInterfaceGroup* ChosenGroup() const;
    JamModeNavigationBase* NavigationOf(const JamModeInterfaceGroup* group) const;
    JamModeInputInterfaceBase* InterfaceFor(const JamModeInterfaceGroup* group) const;
    template <class T>
    T* InterfaceOfType(const JamModeInterfaceGroup* group) const {
        Engine::Debug::Log(std::string("getting interface of type: ") + T::StaticType().name);
        if (!group) return nullptr;
        for (const auto& ref : group->jamModeInputInterfaces)
            if (T* t = dynamic_cast<T*>(ref.get())) return t;
        return nullptr;
    }
    // Set-up of one screen's parts on the current recording; the model is the jam's and stays.
    void SetUpGroup(JamModeInterfaceGroup* group);
    // Switches off what was set up on a screen that is no longer in use.
    void TearDownGroup();

    Engine::Ref<JamModeInputInterfaceBase> _currentInterface;
    bool _isRecording = false;
    Engine::Ref<JamModeObjectBase> _jamModeObject;
    std::shared_ptr<Recorder::Recording> _currentRecording;
    Engine::Ref<JamModeInstrumentFeedback> _jamModeInstrumentFeedback;
    bool _isActive = false;
    bool _isLandscape = false;
    ExitLocations _exitLocation = ExitLocations::PlanetSelect;
    bool _isSetUp = false;
    Engine::Ref<JamModeInterfaceGroup> _setUpGroup;
    Engine::Ref<JamModeNavigationBase> _setUpNavigation;
};

}  // namespace Zephyn::JamMode
