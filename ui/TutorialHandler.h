#pragma once
// Shows each tutorial message at most once per run, after the message's delay, on the tutorial
// panel of the layout current at that moment. While a message is pending or on screen the game
// ignores input, through IsDisplayingMessage.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {

class TutorialMessageObject;

class TutorialHandler : public Engine::Behaviour {
    ZE_OBJECT(TutorialHandler, "Zephyn.TutorialHandler", Engine::Behaviour)

public:
    using Tracker = Heddlow::Utilities::Ticker::Tracker;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    // The scene's handler, registered when it is created; null when there is none (nothing creates
    // one on demand).
    static TutorialHandler* Instance();
    // Whether a message is pending or shown; false without a handler.
    static bool IsDisplaying() {
        const TutorialHandler* handler = Instance();
        return handler && handler->IsDisplayingMessage;
    }

    // True from an accepted request until the message is closed or the display is cancelled.
    bool IsDisplayingMessage = false;

    // Requests a message; depth becomes the panel's local z. Returns the tracker of the pending
    // display, or nothing when the message was shown before in this run or has no text for this
    // platform. onClose (may be empty) runs when the player closes the box.
    std::optional<Tracker> DisplayTutorialMessage(TutorialMessageObject* tutorialMessageObject, int depth,
                                                  std::function<void()> onClose);
    // Runs the stored close action and clears the flag; no panel changes.
    void CloseTutorialMessage();
    // Clears the flag and drops the newest pending display; a box already shown stays.
    void CancelDisplay();
    bool DidShowMessage(const TutorialMessageObject* message) const;

    void Awake() override;
    void OnDestroy() override;

private:
    Tracker _currentTracker;
    std::vector<Engine::Ref<TutorialMessageObject>> _displayedMessages;
    std::function<void()> _onClose;
};

}  // namespace Zephyn
