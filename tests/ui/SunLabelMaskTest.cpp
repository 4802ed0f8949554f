// The layouts' sun-system logo shows only through its mask: nothing of it while the mask is
// closed, and just the open square while it grows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "foundation/utilities/Ticker.h"
#include "ui/SunLabelPanel.h"

using namespace Engine;

namespace {

// The parameter is the content path of a layout prefab, so the same body runs once for each layout
// listed at the end. The screen size is process-wide state, which is why TearDown resets it.
class SunLabelMask : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { Screen::SetSize(1920, 1080); }
    void TearDown() override { Screen::Reset(); }
    Testing::TestWorld world;
};

TEST_P(SunLabelMask, TheLogoShowsOnlyThroughTheOpenPartOfItsMask) {
    Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
    world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
    auto* source = Assets::Load<GameObject>(GetParam());
    ASSERT_TRUE(source);
    GameObject* layout = Instantiate(source);
    layout->SetActive(true);
    auto* label = layout->GetComponentInChildren<Zephyn::UI::SunLabelPanel>(true);
    ASSERT_TRUE(label);
    // The label is switched on by hand so that the size of the mask alone decides whether the logo
    // is drawn.
    label->gameObject()->SetActive(true);
    Graphic* logo = label->labelImage.get();
    ASSERT_TRUE(logo);
    // Fetches the draw list anew on each call, so it sees the mask size set just before it.
    auto drawn = [&] {
        const auto list = Canvas::DrawList();
        return std::find(list.begin(), list.end(), logo) != list.end();
    };

    label->mask->SetSizeDelta({0, 0});
    EXPECT_FALSE(drawn()) << "a closed mask shows nothing of the logo";

    label->mask->SetSizeDelta({200, 200});
    EXPECT_TRUE(drawn());
    Rect clip;
    ASSERT_TRUE(RectMask::ClipRectFor(logo->gameObject(), clip));
    // The mask is sized in canvas units and the clip is expected in scaled ones: at a scale factor
    // of 0.5, an opening of 200 would clip to 100.
    const float scale = logo->canvas()->scaleFactor();
    EXPECT_FLOAT_EQ(clip.width, 200.0f * scale);
    EXPECT_FLOAT_EQ(clip.height, 200.0f * scale);
    EXPECT_LT(clip.width, logo->rectTransform()->rect().width) << "the logo is larger than the opening";
}

// A further layout gets this check once its path is added here.
INSTANTIATE_TEST_SUITE_P(Layouts, SunLabelMask,
                         ::testing::Values("ui/LayoutLandscape.prefab.json", "ui/LayoutPortrait.prefab.json",
                                           "ui/LayoutController.prefab.json"));

}  // namespace
