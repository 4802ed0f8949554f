// The touch layouts' presses bound in content: a press on a corner button or on one of the
// puzzle-complete bar's answers buzzes once; a press elsewhere does not.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Headless.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "foundation/utilities/Ticker.h"

using namespace Engine;

namespace {

// Runs one press test against two layout prefabs, landscape and portrait, each at its own screen
// size. The fixture sizes the screen before it loads and copies the prefab, then steps once so the
// copy is awake. The test looks buttons up by object name, switches on their chain of parents and
// taps them through the headless touch input. The haptics counter is shared by the whole process,
// so it is cleared before each tap whose count is read.
struct Layout {
    const char* path;
    int width, height;
};

class BoundPointerEvents : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        Screen::SetSize(GetParam().width, GetParam().height);
        Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        world.Create("EventSystem")->AddComponent<EventSystem>();
        auto* source = Assets::Load<GameObject>(GetParam().path);
        ASSERT_TRUE(source);
        layout = Instantiate(source);
        layout->SetActive(true);
        world.Step();
        Haptics::ClearPlayed();
    }
    void TearDown() override { Screen::Reset(); }

    // Inactive objects are searched too, since the buttons are looked up before they are switched
    // on. The first match wins; null when no name matches.
    GameObject* Find(const std::string& name) const {
        for (Transform* t : layout->GetComponentsInChildren<Transform>(true))
            if (t->gameObject()->name() == name) return t->gameObject();
        return nullptr;
    }
    // Centre of an object's rectangle on screen, in pixels.
    static Vector2 CentreOf(GameObject* go) {
        std::array<Vector3, 4> corners;
        RectTransform::Of(go)->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (100, 50) and
        // (300, 150) give (200, 100).
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    // Down and up each get their own step, so the press and the release fall in different frames.
    void Tap(Vector2 at) {
        HeadlessInput::TouchDown(0, at);
        world.Step();
        HeadlessInput::TouchUp(0, at);
        world.Step();
        world.Step();
    }

    Testing::TestWorld world;
    GameObject* layout = nullptr;
};

TEST_P(BoundPointerEvents, APressOnAButtonBuzzesOnce) {
    for (const char* name : {"Zoom Button", "Settings Button", "Retry Button", "Retry", "Continue"}) {
        SCOPED_TRACE(name);
        GameObject* button = Find(name);
        ASSERT_TRUE(button);
        // Bring the button and everything above it on screen at full size.
        for (Transform* t = button->transform(); t && t != layout->transform(); t = t->parent()) {
            t->gameObject()->SetActive(true);
            t->SetLocalScale(Vector3::one);
        }
        Canvas::ForceUpdateCanvases();
        // Cleared after the switching on, so only the tap itself can add to the count.
        Haptics::ClearPlayed();
        Tap(CentreOf(button));
        EXPECT_EQ(Haptics::PlayedCount(HapticPattern::Selection), 1);
        Haptics::ClearPlayed();
        // The middle of the screen holds no button.
        Tap({GetParam().width * 0.5f, GetParam().height * 0.5f});
        EXPECT_EQ(Haptics::PlayedCount(HapticPattern::Selection), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BoundPointerEvents,
                         ::testing::Values(Layout{"ui/LayoutLandscape.prefab.json", 1920, 1080},
                                           Layout{"ui/LayoutPortrait.prefab.json", 1080, 1920}));

}  // namespace
