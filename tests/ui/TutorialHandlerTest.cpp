// Tutorial messages: each shown at most once per run after its delay, only with a text for the
// platform, and the input-blocking flag from the request until the message is closed.
#include <gtest/gtest.h>

#include "engine/content/ScriptableObject.h"
#include "engine/input/PlatformProfile.h"
#include "engine/testing/TestWorld.h"
#include "foundation/input/GameManager.h"
#include "foundation/utilities/Ticker.h"
#include "ui/TutorialHandler.h"
#include "ui/TutorialMessageObject.h"

using namespace Engine;
using Zephyn::TutorialHandler;
using Zephyn::TutorialMessageObject;

namespace {

// Runs a TutorialHandler with no UI root, so the tests see the handler's own bookkeeping: the
// pending display, the messages shown, the blocking flag and the close action.
class Tutorials : public Testing::WorldTest {
protected:
    void SetUp() override {
        Platform::SetProfile(PlatformProfile::Desktop);
        // Each input kind has a different text, so the string that comes back tells which of them
        // was chosen.
        world.WriteContent("localization/Tutorial.json",
                           R"({"Mouse": {"en": "Drag with the mouse"}, "Touch": {"en": "Drag a finger"},
                               "Pad": {"en": "Push the stick"}})");
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        handler = world.Create("Tutorials")->AddComponent<TutorialHandler>();
    }
    void TearDown() override { Platform::SetProfile(PlatformProfile::Desktop); }
    // A kind passed as false keeps its text unset, which is how a test describes a message that
    // has nothing to say for that input. The delay is 1 s unless a test gives another.
    TutorialMessageObject* Message(const std::string& name, bool mouse, bool touch, bool pad, float delay = 1.0f) {
        auto* m = ScriptableObject::CreateInstance<TutorialMessageObject>();
        m->SetName(name);
        m->messageDelay = delay;
        if (mouse) m->textMessageMouse = {"Tutorial", "Mouse"};
        if (touch) m->textMessageTouch = {"Tutorial", "Touch"};
        if (pad) m->textMessageGamepad = {"Tutorial", "Pad"};
        return m;
    }
    TutorialHandler* handler = nullptr;
};

TEST_F(Tutorials, AMessageShowsOnceAfterItsDelay) {
    TutorialMessageObject* rotate = Message("Rotate", true, false, false, 0.5f);
    int closed = 0;
    // A returned value means that the request was accepted. A refusal returns an empty optional,
    // as the second request for the same message shows below.
    EXPECT_TRUE(handler->DisplayTutorialMessage(rotate, -10, [&closed] { ++closed; }).has_value());
    EXPECT_EQ(world.logs().Count("#TutorialHandler#Display message: Rotate"), 1);
    EXPECT_TRUE(TutorialHandler::IsDisplaying()) << "input stops from the request on";
    // With a delay of 0.5 s the message is not yet shown after 0.4 s and is shown after 0.6 s.
    // Until then it does not count as shown, although input is already blocked.
    world.AdvanceSeconds(0.4f, 0.05f);
    EXPECT_FALSE(handler->DidShowMessage(rotate));
    world.AdvanceSeconds(0.2f, 0.05f);
    EXPECT_TRUE(handler->DidShowMessage(rotate));

    // Closing runs the action given with the request and lifts the block.
    handler->CloseTutorialMessage();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(TutorialHandler::IsDisplaying());
    EXPECT_FALSE(handler->DisplayTutorialMessage(rotate, 0, {}).has_value()) << "once per run";
    EXPECT_EQ(world.logs().Count("#TutorialHandler#Display message: Rotate"), 2) << "the refusal is logged too";
    EXPECT_FALSE(TutorialHandler::IsDisplaying());
}

// The rows spell out the order of preference. A console takes the gamepad text, then the mouse
// text; a desktop the mouse text, then touch; a handheld touch, then mouse. A gamepad text alone
// gives a handheld an empty string.
TEST_F(Tutorials, TheTextFollowsThePlatform) {
    struct Case {
        PlatformProfile profile;
        bool mouse, touch, pad;
        std::string expected;
    };
    const Case cases[] = {
        {PlatformProfile::Console, true, true, true, "Push the stick"},
        {PlatformProfile::Console, true, true, false, "Drag with the mouse"},
        {PlatformProfile::Desktop, true, true, true, "Drag with the mouse"},
        {PlatformProfile::Desktop, false, true, true, "Drag a finger"},
        {PlatformProfile::Handheld, true, true, true, "Drag a finger"},
        {PlatformProfile::Handheld, true, false, true, "Drag with the mouse"},
        {PlatformProfile::Handheld, false, false, true, ""},
    };
    for (const Case& c : cases) {
        // The new profile has to be set before the old flags are destroyed, so that the flags
        // created next read it.
        Platform::SetProfile(c.profile);
        // The platform flags are read when they are created.
        if (GameManager* flags = GameManager::UnsafeInstance()) Object::DestroyImmediate(flags->gameObject());
        EXPECT_EQ(Message("M", c.mouse, c.touch, c.pad)->GetMessageForPlatform(), c.expected)
            << Platform::ProfileName(c.profile) << " " << c.mouse << c.touch << c.pad;
    }
}

TEST_F(Tutorials, AMessageWithoutTextForThePlatformIsRefused) {
    // On the desktop profile a message with nothing but a gamepad text has no usable text. The
    // refusal must not set the blocking flag, since no box would come up to clear it.
    EXPECT_FALSE(handler->DisplayTutorialMessage(Message("PadOnly", false, false, true), 0, {}).has_value());
    EXPECT_FALSE(TutorialHandler::IsDisplaying());
    // Twice the message's delay of 1 s, so a display queued in spite of the refusal would have run
    // by now.
    world.AdvanceSeconds(2.0f, 0.05f);
    EXPECT_FALSE(handler->DidShowMessage(nullptr));
}

TEST_F(Tutorials, CancellingDropsThePendingDisplay) {
    TutorialMessageObject* first = Message("First", true, false, false);
    TutorialMessageObject* second = Message("Second", true, false, false);
    handler->DisplayTutorialMessage(first, 0, {});
    handler->DisplayTutorialMessage(second, 0, {});
    // Cancelling clears the flag at once and drops the newest request. The first request's timer
    // keeps running, so after 1.5 s that message counts as shown.
    handler->CancelDisplay();
    EXPECT_FALSE(TutorialHandler::IsDisplaying());
    world.AdvanceSeconds(1.5f, 0.05f);
    EXPECT_FALSE(handler->DidShowMessage(second)) << "the newest pending display never comes up";
    EXPECT_TRUE(handler->DidShowMessage(first)) << "an earlier one still does";
}

TEST_F(Tutorials, WithoutAHandlerNothingIsDisplayed) {
    // Destroying the handler must also clear the static instance, and asking for the flag
    // afterwards has to answer false rather than reach into the destroyed object.
    Object::DestroyImmediate(handler->gameObject());
    EXPECT_EQ(TutorialHandler::Instance(), nullptr);
    EXPECT_FALSE(TutorialHandler::IsDisplaying());
}

}  // namespace
