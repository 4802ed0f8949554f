#pragma once
// The playback ring round the planet core: one dot per loop step and the play head running over
// them. The jam handler sets it up, shows, hides and disables it; the dots, the head's run, the
// ring's placement on the core and the random-note button come with the ring itself.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn::JamMode {

class JamModeHandler;
class JamModeObjectBase;
class JamModePlayHead;

class JamModePlaybackTrack : public Engine::Behaviour {
    ZE_OBJECT(JamModePlaybackTrack, "Zephyn.JamMode.JamModePlaybackTrack", Engine::Behaviour)

public:
    // Authored; either may be null.
    Engine::Ref<JamModePlayHead> playHeadCursor;
    // Parent of the dots, scaled to show and hide the ring.
    Engine::Ref<Engine::Transform> dotsHolder;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("playHeadCursor", playHeadCursor);
        v("dotsHolder", dotsHolder);
    }

    // Jam set-up: the play head hidden, the handler kept.
    void Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObjectBase);
    // The ring is to appear once the recorder plays.
    void Show();
    // The play head hidden; the ring shrinks away over 0.5 s.
    void Hide();
    // The jam handler is switched off.
    void Disable();
    // Passes the recording look to the play head.
    void SetIsRecording(bool state);

    bool IsHidden() const { return _hidden; }
    bool IsReadyToShow() const { return _isReadyToShow; }
    JamModeHandler* GetJamModeHandler() const { return _jamModeHandler.get(); }

private:
    Engine::Ref<JamModeHandler> _jamModeHandler;
    bool _hidden = false;
    bool _isReadyToShow = false;
};

}  // namespace Zephyn::JamMode
