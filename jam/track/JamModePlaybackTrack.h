#pragma once
// The playback ring round the planet core: one dot per loop step, lit where the loop starts a note,
// and the play head gliding from dot to dot with the recorder. The ring grows in when the jam's
// playback starts, stays centred on the core, and carries a button that plays a random note of the
// instrument. The jam handler sets it up, shows, hides and disables it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn::UI {
class ZephynUIButton;
}

namespace Zephyn::JamMode {

class JamModeHandler;
class JamModeObjectBase;
class JamModePlayHead;
class JamModeRecordingFeedbackDot;

class JamModePlaybackTrack : public Engine::Behaviour {
    ZE_OBJECT(JamModePlaybackTrack, "Zephyn.JamMode.JamModePlaybackTrack", Engine::Behaviour)

public:
    // Authored; any may be null. Dot i stands for loop step i, dot 0 at the top, clockwise; the
    // ring shows loops of up to (dots / 16) bars.
    Engine::Ref<JamModePlayHead> playHeadCursor;
    std::vector<Engine::Ref<JamModeRecordingFeedbackDot>> jamModeRecordingFeedbackDots;
    // The random-note button.
    Engine::Ref<UI::ZephynUIButton> startStopButton;
    // Parent of the dots, scaled to show and hide the ring.
    Engine::Ref<Engine::Transform> dotsHolder;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("playHeadCursor", playHeadCursor);
        v("jamModeRecordingFeedbackDots", jamModeRecordingFeedbackDots);
        v("startStopButton", startStopButton);
        v("dotsHolder", dotsHolder);
    }

    // Jam set-up: the play head hidden, the dots attached and dark, the ring listening to the
    // sixteenth tick (once, however often it is set up), the button bound.
    void Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObjectBase);
    // The ring is to appear once the recorder plays.
    void Show();
    // The play head hidden; the ring shrinks away over 0.5 s.
    void Hide();
    // Stops listening, the dots too.
    void Disable();
    // Passes the recording look to the play head.
    void SetIsRecording(bool state);
    // Dot i lit when the first event of step i starts or holds a note; all dark without a recording.
    void UpdateRecordingDots();
    // A random note of the instrument, held until OnTapUp; nothing during a tutorial message or
    // without an instrument, or when the instrument has no notes to draw from.
    void OnTapDown();
    void OnTapUp();
    // The dots, then the play head's glide from the step just played to the next.
    void OnTick16();
    // Places the dots on a circle inside dotsHolder, dot 0 at the top, clockwise. An authoring aid.
    void EditorPositionDots();

    bool IsHidden() const { return _hidden; }
    bool IsReadyToShow() const { return _isReadyToShow; }
    JamModeHandler* GetJamModeHandler() const { return _jamModeHandler.get(); }
    int CurrentNoteIndex() const { return _currentNoteIndex; }

    // Grows the ring in once the recorder plays.
    void Update() override;
    // Keeps the ring centred on the current planet's core.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    JamModeRecordingFeedbackDot* Dot(int i) const;
    void FindCanvasRect();

    Engine::Ref<JamModeHandler> _jamModeHandler;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Vector2 _initialPosition;
    Engine::Ref<Engine::RectTransform> _canvasRect;
    bool _hidden = false;
    int _currentNoteIndex = 0;
    bool _nodeDown = false;
    bool _isReadyToShow = false;
    bool _subscribed = false;
    bool _reportedShortRing = false;
};

}  // namespace Zephyn::JamMode
