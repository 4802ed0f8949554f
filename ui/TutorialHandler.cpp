/*
 * Takes tutorial requests through one registered handler and passes them on after a delay. An
 * accepted request raises IsDisplayingMessage at once, while the message itself is recorded and
 * handed to the current UI group when its timer ends. Closing runs the stored action; cancelling
 * stops the timer without running it.
 */
#include "ui/TutorialHandler.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "ui/TutorialMessageObject.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::TutorialHandler)

namespace {
Engine::Ref<TutorialHandler> s_instance;
}  // namespace

TutorialHandler* TutorialHandler::Instance() { return s_instance.get(); }

void TutorialHandler::Awake() { s_instance = this; }

void TutorialHandler::OnDestroy() {
    // Clears the registration just when it is this handler's own, so destroying an old handler
    // does not unregister a newer one.
    if (s_instance.raw() == this) s_instance.Reset();
}

std::optional<TutorialHandler::Tracker> TutorialHandler::DisplayTutorialMessage(
    TutorialMessageObject* tutorialMessageObject, int depth, std::function<void()> onClose) {
    Engine::Debug::Log(std::string("#TutorialHandler#Display message: ") +
                       (tutorialMessageObject ? tutorialMessageObject->name() : std::string()));
    if (!tutorialMessageObject || DidShowMessage(tutorialMessageObject)) return std::nullopt;
    // Refused before the flag is raised, since a message without text would block input for
    // nothing.
    if (tutorialMessageObject->GetMessageForPlatform().empty()) return std::nullopt;

    Tracker tracker;
    IsDisplayingMessage = true;
    Engine::Ref<TutorialHandler> self(this);
    Engine::Ref<TutorialMessageObject> message(tutorialMessageObject);
    // An earlier display still pending is left to come up on its own delay.
    tracker.DelayedAction(tutorialMessageObject->messageDelay, [self, message, depth] {
        TutorialHandler* handler = self.get();
        TutorialMessageObject* shown = message.get();
        if (!handler || !shown) return;
        // Recorded when the delay ends and not on request, so a message cancelled in time can be
        // requested again.
        handler->_displayedMessages.emplace_back(shown);
        if (UI::UIGroupBase* group = UI::UIHandler::CurrentUI()) group->ShowTutorialMessage(shown, depth);
    });
    _currentTracker = tracker;
    _onClose = std::move(onClose);
    return tracker;
}

void TutorialHandler::CloseTutorialMessage() {
    // The close action runs while IsDisplayingMessage is still true.
    if (_onClose) _onClose();
    IsDisplayingMessage = false;
}

void TutorialHandler::CancelDisplay() {
    IsDisplayingMessage = false;
    _currentTracker.Stop();
}

bool TutorialHandler::DidShowMessage(const TutorialMessageObject* message) const {
    for (const auto& shown : _displayedMessages)
        if (shown.get() == message) return true;
    return false;
}

}  // namespace Zephyn
