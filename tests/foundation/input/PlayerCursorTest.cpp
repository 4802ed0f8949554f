// The desktop pointer image: where it sits, how it grows on a press and shrinks back on release,
// what controller mode and the handheld profile do to it, and the authored cursor canvas.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/PlatformProfile.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Headless.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/PlayerCursor.h"
#include "foundation/input/XPlatInputFeed.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"

using namespace Engine;
using Heddlow::Utilities::Easing;
using Zephyn::PlayerCursor;

namespace {

// Seconds per frame. The quarter-second shrink takes exactly five such steps.
constexpr float kDt = 0.05f;

class PlayerCursorTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        Screen::SetSize(800, 600);
        Platform::SetProfile(PlatformProfile::Desktop);
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
    }
    // The feed switch is static and outlives a test, and one test here turns it off. Restoring it
    // in TearDown works even when an assertion ends that test early.
    void TearDown() override {
        XPlatInputFeed::enabled = true;
        Screen::Reset();
    }

    // A screen canvas with the cursor image anchored to its bottom-left corner and the pressed
    // marker beneath it.
    PlayerCursor* MakeCursor() {
        // Builds canvas, image and marker as parent, child and grandchild. The component sits on
        // the canvas root, so switching off its own object takes the whole tree with it, whereas
        // hiding the image leaves the component running.
        GameObject* root = world.Create("Cursor canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        GameObject* image = world.Create("Cursor", root->transform());
        auto* rect = image->AddComponent<RectTransform>();
        // With both anchors at the bottom-left corner, anchoredPosition can be compared directly
        // with pointer pixels.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        image->AddComponent<Image>();
        marker = world.Create("MouseDown", image->transform());
        marker->AddComponent<RectTransform>();
        // Starts hidden, so finding it active later shows that a press switched it on.
        marker->SetActive(false);
        auto* cursor = root->AddComponent<PlayerCursor>();
        // Both references are filled in only after AddComponent returns, and before the caller
        // steps a frame.
        cursor->cursorRect = Ref<RectTransform>(rect);
        cursor->mouseDownObject = Ref<GameObject>(marker);
        return cursor;
    }
    static float Scale(const PlayerCursor* c) { return c->cursorRect->transform()->localScale().x; }
    // The scale the release tween gives after `elapsed` seconds.
    static float Shrinking(float elapsed) {
        // The ease gives a fraction f from 0 to 1, which blends from 1.725 down to 1.5. In the
        // usual circular form, 0.05 s of 0.25 s gives f = sqrt(1 - 0.8 * 0.8) = 0.6, hence 1.725 -
        // 0.6 * 0.225 = 1.59.
        const float f = Easing::CircEaseOut(elapsed, 0.0f, 1.0f, 0.25f);
        return PlayerCursor::kPressedScale + f * (PlayerCursor::kRestScale - PlayerCursor::kPressedScale);
    }
    // Twelve frames make 0.6 s, more than twice the length of the shrink, so a tween under way has
    // ended by then.
    void Settle(int frames = 12) { world.StepFrames(frames, kDt); }

    // Null until MakeCursor sets it; the world creates the object.
    GameObject* marker = nullptr;
};

TEST_F(PlayerCursorTest, FollowsThePointerInPixelsAndShowsTheMarkerWhileHeld) {
    PlayerCursor* cursor = MakeCursor();
    Settle();
    EXPECT_EQ(PlayerCursor::Instance(), cursor);
    EXPECT_FALSE(Cursor::visible()) << "the system pointer gives way to the game's";

    HeadlessInput::PointerMove({312, 148});
    world.Step(kDt);
    EXPECT_EQ(cursor->cursorRect->anchoredPosition(), Vector2(312, 148));
    EXPECT_FALSE(marker->activeSelf());

    HeadlessInput::MouseDown();
    world.Step(kDt);
    EXPECT_TRUE(marker->activeSelf());
    // The button is still down here, so this move is a drag.
    HeadlessInput::PointerMove({500, 20});
    world.Step(kDt);
    EXPECT_EQ(cursor->cursorRect->anchoredPosition(), Vector2(500, 20)) << "a drag moves it too";
    HeadlessInput::MouseUp();
    world.Step(kDt);
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(PlayerCursorTest, GrowsOnAPressAndShrinksBackAlongACircularEaseOverAQuarterSecond) {
    PlayerCursor* cursor = MakeCursor();
    Settle();
    EXPECT_FLOAT_EQ(Scale(cursor), 1.5f);

    HeadlessInput::MouseDown();
    world.Step(kDt);  // the press starts its tween
    world.Step(kDt);  // which takes its first step
    // Full size is reached after a single 0.05 s step, so growing is much quicker than shrinking.
    EXPECT_FLOAT_EQ(Scale(cursor), 1.725f);
    Settle(30);
    EXPECT_FLOAT_EQ(Scale(cursor), 1.725f) << "held, it stays large";

    HeadlessInput::MouseUp();
    // This frame only notices the release and starts the tween. Elapsed time therefore counts from
    // the next step: k = 1 expects 1.59, k = 2 expects 1.545, and k = 5 lands on 1.5.
    world.Step(kDt);
    for (int k = 1; k <= 5; ++k) {
        world.Step(kDt);
        EXPECT_NEAR(Scale(cursor), Shrinking(k * kDt), 1e-5f) << "step " << k;
    }
    EXPECT_FLOAT_EQ(Scale(cursor), 1.5f);
}

TEST_F(PlayerCursorTest, APressDuringTheShrinkStopsItAndAPressAndReleaseInOneFrameShrinks) {
    PlayerCursor* cursor = MakeCursor();
    Settle();
    HeadlessInput::MouseDown();
    Settle(4);
    HeadlessInput::MouseUp();
    // One frame to start the shrink and two steps of it leave the scale near 1.545, strictly
    // between the two sizes. The asserts below make sure that the new press really interrupts a
    // running tween.
    world.StepFrames(3, kDt);
    ASSERT_GT(Scale(cursor), 1.5f);
    ASSERT_LT(Scale(cursor), 1.725f);
    HeadlessInput::MouseDown();
    // Long enough for the old shrink to have run out, so a tween left alive would show up as a
    // smaller scale.
    Settle();
    EXPECT_FLOAT_EQ(Scale(cursor), 1.725f) << "the shrink must not finish under the new press";

    // Released and pressed again between two frames: the press and the release land in one frame.
    HeadlessInput::MouseUp();
    HeadlessInput::MouseDown();
    world.Step(kDt);
    HeadlessInput::MouseUp();
    world.Step(kDt);
    // Only the final state is checked: the button ends up released, so the scale must come to rest
    // at 1.5 and not stay at the pressed size.
    Settle();
    EXPECT_FLOAT_EQ(Scale(cursor), 1.5f);
}

TEST_F(PlayerCursorTest, ControllerModeHidesTheImageAndFreezesPositionAndMarker) {
    PlayerCursor* cursor = MakeCursor();
    Settle();
    // Position and marker are set in pointer mode first, which gives the freeze below known values
    // to keep.
    HeadlessInput::PointerMove({100, 80});
    HeadlessInput::MouseDown();
    world.Step(kDt);
    ASSERT_TRUE(marker->activeSelf());

    HeadlessInput::PadConnected(true);
    HeadlessInput::PadButton(GamepadButton::South, true);
    // The pad press needs frames to bring about controller mode, and the assert confirms the
    // switch before the mouse is touched again.
    world.StepFrames(2, kDt);
    ASSERT_TRUE(GameManager::InControllerMode());
    // In pointer mode these two would hide the marker and move the image to (400, 400). Here
    // neither may have an effect.
    HeadlessInput::MouseUp();
    HeadlessInput::PointerMove({400, 400});
    world.StepFrames(2, kDt);
    EXPECT_FALSE(cursor->cursorRect->gameObject()->activeSelf());
    EXPECT_TRUE(marker->activeSelf()) << "the marker keeps the state it had";
    EXPECT_EQ(cursor->cursorRect->anchoredPosition(), Vector2(100, 80));
    EXPECT_FALSE(Cursor::visible());
}

TEST_F(PlayerCursorTest, OnTheHandheldProfileItSwitchesItselfOffAndLeavesThePointerAlone) {
    // Replaces the Desktop profile from SetUp before the cursor exists, so the component never
    // runs under the desktop one.
    Platform::SetProfile(PlatformProfile::Handheld);
    PlayerCursor* cursor = MakeCursor();
    world.Step(kDt);
    EXPECT_FALSE(cursor->gameObject()->activeSelf());
    Settle();
    EXPECT_TRUE(Cursor::visible());
}

TEST_F(PlayerCursorTest, WithNothingFeedingTheTableItRestsAtTheOrigin) {
    // With the feed off, the pointer move below never reaches the table that the cursor reads, so
    // its position stays at zero.
    XPlatInputFeed::enabled = false;
    PlayerCursor* cursor = MakeCursor();
    HeadlessInput::PointerMove({250, 250});
    Settle();
    EXPECT_EQ(cursor->cursorRect->anchoredPosition(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(Scale(cursor), 1.5f);
}

TEST_F(PlayerCursorTest, SizeOperationsClampAndIgnoreTheirArgument) {
    PlayerCursor* cursor = MakeCursor();
    const struct {
        float f;
        bool larger;
        float scale;
    } cases[] = {{0.0f, false, 1.725f}, {1.0f, false, 1.5f}, {-3.0f, false, 1.725f}, {7.0f, false, 1.5f},
                 {0.5f, false, 1.6125f}, {0.0f, true, 1.725f}, {1.0f, true, 1.725f}};
    for (const auto& c : cases) {
        // The normal size is 1.725 - 0.225 * f with f held to 0..1: 0.5 gives 1.6125, -3 counts as
        // 0 and 7 as 1. The larger size gives 1.725 for both 0 and 1. No frame is stepped between
        // cases, so each scale comes from the call just made.
        c.larger ? cursor->UpdateCursorLarger(c.f) : cursor->UpdateCursorNormal(c.f);
        EXPECT_FLOAT_EQ(Scale(cursor), c.scale) << c.f << (c.larger ? " larger" : " normal");
    }
}

TEST_F(PlayerCursorTest, TheAuthoredCanvasPutsTheImageWhereThePointerIs) {
    std::ifstream file(std::string(ZEPHYN_SOURCE_DIR) + "/content/ui/PlayerCursor.prefab.json");
    ASSERT_TRUE(file) << "content/ui/PlayerCursor.prefab.json";
    std::stringstream text;
    text << file.rdbuf();
    // Copies the authored file from the source tree into the test world's content, where the
    // loader finds it by its relative path.
    world.WriteContent("ui/PlayerCursor.prefab.json", text.str());
    GameObject* authored = ContentLoader::ReadTemplateFile("ui/PlayerCursor.prefab.json");
    ASSERT_NE(authored, nullptr);
    // The checks run on an instance and not on the template, so they also cover that its two
    // references are filled in after copying.
    GameObject* copy = Instantiate(authored);
    auto* cursor = copy->GetComponent<PlayerCursor>();
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(cursor->cursorRect.get(), nullptr);
    ASSERT_NE(cursor->mouseDownObject.get(), nullptr);

    // The last two points lie close to the edges of the 800 by 600 screen, where a wrong anchor or
    // scale would shift the image most visibly.
    for (Vector2 at : {Vector2(300, 200), Vector2(5, 590), Vector2(799, 0)}) {
        HeadlessInput::PointerMove(at);
        Settle(2);
        // Compares the world position instead of anchoredPosition, so the result does not hinge on
        // which anchors the authored image uses.
        const Vector3 pivot = cursor->cursorRect->transform()->position();
        EXPECT_NEAR(pivot.x, at.x, 1e-3f);
        EXPECT_NEAR(pivot.y, at.y, 1e-3f);
    }
    EXPECT_FLOAT_EQ(Scale(cursor), 1.5f);
    EXPECT_FALSE(cursor->mouseDownObject->activeSelf());
    // The image must not take the taps meant for what lies under it.
    EXPECT_FALSE(cursor->cursorRect->gameObject()->GetComponent<Image>()->raycastTarget);
}

}  // namespace
