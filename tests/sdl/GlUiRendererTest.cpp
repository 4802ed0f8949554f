// The UI drawn over the world in a real (usually virtual) window: images fill their rectangles
// with their colour or their texture, filled images cut at their fill amount, and texts put ink
// inside their box and nowhere else. Tolerant of software GL; skipped where no display opens.
// The driver-leak suppressions for sanitizer builds live in SdlWindowTest.cpp (same binary).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/content/Assets.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "WindowShot.h"

using namespace Engine;

namespace {

constexpr int kWidth = 160, kHeight = 120;

class GlUiRendererTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        if (std::string why = WindowShot::OpenWindow("sdl_tests", kWidth, kHeight); !why.empty())
            GTEST_SKIP() << why;
        WindowShot::BlueCamera(world);
        GameObject* root = world.Create("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
    }
    void TearDown() override { Sdl::Shutdown(); }

    // A graphic centred on the screen (the canvas is the screen, one unit a pixel).
    template <class G>
    G* Make(const std::string& name, Vector2 size) {
        GameObject* go = world.Create(name, canvas->transform());
        go->AddComponent<RectTransform>()->SetSizeDelta(size);
        return go->AddComponent<G>();
    }

    Sdl::GlRenderer& Frame() {
        Sdl::GlRenderer& renderer = *Sdl::Renderer();
        renderer.CaptureNextFrame();
        Sdl::PumpEvents();
        world.Step(0.125f);
        return renderer;
    }

    static bool IsBackground(Color32 c) { return c.r < 40 && c.g < 40 && c.b > 215; }

    Canvas* canvas = nullptr;
};

TEST_F(GlUiRendererTest, ImageFillsItsRectangleWithItsColour) {
    Make<Image>("Red", {40, 40})->color = Color(1, 0, 0, 1);
    Sdl::GlRenderer& r = Frame();
    ASSERT_TRUE(r.hasCapture());
    const Color32 centre = r.CapturedPixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 215);
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
    EXPECT_TRUE(IsBackground(r.CapturedPixel(5, 5)));
    EXPECT_TRUE(IsBackground(r.CapturedPixel(kWidth / 2 + 30, kHeight / 2)));
}

TEST_F(GlUiRendererTest, SpritePixelsAreTintedAndHorizontalFillCutsFromTheOrigin) {
    auto* texture = static_cast<Texture2D*>(Assets::Adopt(std::make_unique<Texture2D>(4, 4)));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, Color(0, 1, 0, 1));
    texture->Apply();
    Image* image = Make<Image>("Bar", {80, 40});
    image->sprite = Ref<Sprite>(Sprite::Create(texture, Rect(), Vector2(0.5f, 0.5f)));
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillOrigin = 0;
    image->fillAmount = 0.5f;

    Sdl::GlRenderer& r = Frame();
    const Color32 left = r.CapturedPixel(kWidth / 2 - 20, kHeight / 2);
    EXPECT_GT(left.g, 215);
    EXPECT_LT(left.r, 40);
    EXPECT_TRUE(IsBackground(r.CapturedPixel(kWidth / 2 + 20, kHeight / 2)));

    image->fillOrigin = 1;  // from the right
    Sdl::GlRenderer& again = Frame();
    EXPECT_TRUE(IsBackground(again.CapturedPixel(kWidth / 2 - 20, kHeight / 2)));
    EXPECT_GT(again.CapturedPixel(kWidth / 2 + 20, kHeight / 2).g, 215);
}

TEST_F(GlUiRendererTest, TextInksInsideItsBoxOnlyAndHonoursTheVisibleLimit) {
    Text* text = Make<Text>("Label", {100, 30});
    text->SetText("Hello <b>World</b>");
    text->fontSize = 12;
    text->color = Color::white;
    text->alignment = TextAlignment::Center;

    // The box is centred: x 30..130, y 45..75; a couple of pixels of slack for antialiasing.
    auto count = [&](Sdl::GlRenderer& r, int& inside, int& outside) {
        inside = outside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (IsBackground(r.CapturedPixel(x, y))) continue;
                const bool in = x >= 28 && x < 132 && y >= 43 && y < 77;
                (in ? inside : outside)++;
            }
    };
    int inside = 0, outside = 0;
    count(Frame(), inside, outside);
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);

    text->maxVisibleCharacters = 0;
    count(Frame(), inside, outside);
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(outside, 0);
}

TEST_F(GlUiRendererTest, AFadedOutGroupHidesImagesAndTexts) {
    Make<Image>("Red", {40, 40})->color = Color(1, 0, 0, 1);
    Make<Text>("Label", {100, 30})->SetText("Hello");
    canvas->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.0f;
    Sdl::GlRenderer& r = Frame();
    int drawn = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) drawn += IsBackground(r.CapturedPixel(x, y)) ? 0 : 1;
    EXPECT_EQ(drawn, 0);
}

}  // namespace
