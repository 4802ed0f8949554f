#pragma once
// One step of the playback ring: a small black dot, or a full-size white one where the loop starts
// a note at its step; a lit dot pops outward when its step plays.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn::JamMode {

class JamModeHandler;

class JamModeRecordingFeedbackDot : public Engine::Behaviour {
    ZE_OBJECT(JamModeRecordingFeedbackDot, "Zephyn.JamMode.JamModeRecordingFeedbackDot", Engine::Behaviour)

public:
    // Authored; may be null.
    Engine::Ref<Engine::Image> image;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("image", image);
    }

    // The first call only: the loop step index, the full size and the resting place are taken and
    // the dot goes dark.
    void Init(JamModeHandler* jamModeHandler, int index);
    // Dark at 10 % size, listening to the sixteenth tick (once, however often it is attached).
    void Attach();
    void Detach();
    // White and growing to full size, or black and shrinking; nothing when unchanged.
    void SetActiveState(bool state);
    // Lit only: 40 units outward at 1.75 times the size, back within one sixteenth.
    void Ping();
    // Pings when the step just played is this dot's and holds events.
    void OnTick16();

    Engine::RectTransform* Rectangle() const { return Engine::RectTransform::Of(gameObject()); }
    bool State() const { return _state; }
    int Index() const { return _index; }
    Engine::Vector2 InitialSize() const { return _initialSize; }
    Engine::Vector2 RestPosition() const { return _position; }

    void OnDestroy() override;

private:
    Heddlow::Utilities::Ticker::Tracker& Tick();

    std::optional<Heddlow::Utilities::Ticker::Tracker> _tick;
    Engine::Vector2 _initialSize;
    bool _state = false;
    Engine::Ref<JamModeHandler> _jamModeHandler;
    int _index = 0;
    bool _isInit = false;
    float _inactiveSize = 0.1f;
    Engine::Vector2 _position;
    bool _subscribed = false;
};

}  // namespace Zephyn::JamMode
