#pragma once
// The small set of controls beside the jam instrument: recording on and off, clearing the
// recording, and saving the jam. Each jam screen holds a touch and a controller kind; the jam
// handler sets one up, shows it, hides it and tells it when recording switches.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Zephyn::JamMode {

class JamModeHandler;

class JamModeNavigationBase : public Engine::Behaviour {
    ZE_OBJECT(JamModeNavigationBase, "Zephyn.JamMode.JamModeNavigationBase", Engine::Behaviour)

public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    // Keeps the handler; save and clear controls off.
    virtual void Init(JamModeHandler* jamModeHandler);
    virtual void SetSaveButtonActive(bool state) { (void)state; }
    virtual void SetRecordButtonIsRecording(bool state) { (void)state; }
    // Switch the navigation's own object on or off.
    virtual void Show();
    virtual void Hide();
    virtual void SetClearActive(bool state) { _clearIsActive = state; }

    bool ClearIsActive() const { return _clearIsActive; }
    // Nothing sets it: it stays false.
    bool SaveIsActive() const { return _saveIsActive; }
    JamModeHandler* GetJamModeHandler() const { return _jamModeHandler.get(); }

protected:
    Engine::Ref<JamModeHandler> _jamModeHandler;
    bool _clearIsActive = false;
    bool _saveIsActive = false;
};

}  // namespace Zephyn::JamMode
