// Image files in the window: textures that name a PNG under content show its texels in the UI and
// in the world, tinted by their graphic's colour; a missing or broken file is reported once and
// draws the untextured colour; the images the build draws (the sun systems' logos, the planets'
// titles, the credits' logo) load and show. Skipped where no display opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/content/Assets.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "world/PlanetStyleObject.h"
#include "WindowShot.h"

using namespace Engine;

namespace {

// Draws small scenes into an SDL window and compares single captured pixels with the colours the
// image files should give. Fixture tests write their own PNG, wrap its path in a texture and hang
// that on a UI graphic or a world sprite; the content tests load sprite assets from the build's
// content folder instead. Either way Frame steps the world once with a capture requested, and the
// pixels are then read from the renderer. The world's log is shared by a whole test, so it also
// shows whether a file was complained about.
constexpr int kWidth = 160, kHeight = 120;

class RenderImageFileTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        // OpenWindow gives an empty string on success and otherwise the reason. Skipping here
        // leaves SetUp early with camera and canvas still null, which is fine because the test
        // body then does not run.
        if (std::string why = WindowShot::OpenWindow("sdl_tests", kWidth, kHeight); !why.empty())
            GTEST_SKIP() << why;
        camera = WindowShot::BlueCamera(world);
        camera->orthographic = true;
        camera->orthographicSize = 6;
        camera->transform()->SetPosition(Vector3(0, 0, -10));
        GameObject* root = world.Create("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
    }
    // Runs after a skipped SetUp too, so it must also work when no window was opened.
    void TearDown() override { Sdl::Shutdown(); }

    // The test world's own content folder, holding a 2 x 1 PNG (red on the left, green on the
    // right) and a file that is no PNG.
    void UseFixtureContent() {
        const std::string root = world.TempDir() + "/content";
        std::filesystem::create_directories(root + "/img");
        Texture2D pixels(2, 1);
        pixels.SetPixel(0, 0, Color(1, 0, 0, 1));
        pixels.SetPixel(1, 0, Color(0, 1, 0, 1));
        const std::vector<std::uint8_t> png = ImageConversion::EncodeToPNG(pixels);
        // The temporary stream closes at the end of the statement, so the whole PNG is on disk
        // before a frame can ask for it. Binary mode keeps the bytes unchanged.
        std::ofstream(root + "/img/RedGreen.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                          static_cast<std::streamsize>(png.size()));
        std::ofstream(root + "/img/Broken.png", std::ios::binary) << "not a picture at all";
    }

    // A texture as content loads it: a size and a file, no pixels of its own.
    static Texture2D* FileTexture(const std::string& source, int w, int h) {
        // Adopt takes over the ownership and hands back a plain pointer, so callers must not
        // delete the texture.
        auto* t = static_cast<Texture2D*>(Assets::Adopt(std::make_unique<Texture2D>()));
        t->width = w;
        t->height = h;
        // Point filtering keeps each texel one flat colour. With blending between the two texels,
        // a probe away from a texel's centre could read a mix of red and green.
        t->filterMode = FilterMode::Point;
        t->source = source;
        t->SetName(std::filesystem::path(source).stem().string());
        return t;
    }

    // Adds a graphic of type G under the canvas. The RectTransform goes on first so that its size
    // is set before the graphic exists; callers that want it off the middle move it afterwards.
    template <class G>
    G* Make(const std::string& name, Vector2 size) {
        GameObject* go = world.Create(name, canvas->transform());
        go->AddComponent<RectTransform>()->SetSizeDelta(size);
        return go->AddComponent<G>();
    }

    // Draws one frame and keeps its pixels. The capture has to be requested before the step, since
    // the step is what draws. Callers get the renderer itself, not a copy of the picture, so they
    // should read their pixels before calling Frame again.
    Sdl::GlRenderer& Frame() {
        Sdl::GlRenderer& renderer = *Sdl::Renderer();
        renderer.CaptureNextFrame();
        Sdl::PumpEvents();
        world.Step(0.125f);
        return renderer;
    }

    // Compares colour only, alpha is ignored. The tolerance of 24 absorbs rounding yet keeps half
    // tints apart from full ones: an expected 128 accepts 104 to 152, neither 0 nor 255.
    static bool Near(Color32 c, int r, int g, int b) {
        return std::abs(c.r - r) <= 24 && std::abs(c.g - g) <= 24 && std::abs(c.b - b) <= 24;
    }

    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

// Two 80 x 40 boxes show the same texture, centred 30 above and 30 below the middle. Each texel
// fills 40 pixels of width, x 40 to 80 and 80 to 120, so the probes at 80 - 20 and 80 + 20 hit the
// texels' centres.
TEST_F(RenderImageFileTest, UiImagesShowTheFilesTexelsTimesTheirTint) {
    UseFixtureContent();
    Texture2D* texture = FileTexture("img/RedGreen.png", 2, 1);
    Image* plain = Make<Image>("Plain", {80, 40});
    plain->rectTransform()->SetAnchoredPosition({0, 30});
    plain->sprite = Ref<Sprite>(Sprite::Create(texture, Rect(), Vector2(0.5f, 0.5f)));
    RawImage* tinted = Make<RawImage>("Tinted", {80, 40});
    tinted->rectTransform()->SetAnchoredPosition({0, -30});
    tinted->texture = Ref<Texture>(texture);
    tinted->color = Color(0.5f, 0.5f, 0.5f, 1);

    Sdl::GlRenderer& r = Frame();
    ASSERT_TRUE(r.hasCapture());
    // Captured rows count upwards from the bottom, as the anchored positions do, so the upper
    // image is at plus 30.
    const int cx = kWidth / 2, top = kHeight / 2 + 30, bottom = kHeight / 2 - 30;
    EXPECT_TRUE(Near(r.CapturedPixel(cx - 20, top), 255, 0, 0)) << "the file's left texel";
    EXPECT_TRUE(Near(r.CapturedPixel(cx + 20, top), 0, 255, 0)) << "the file's right texel";
    EXPECT_TRUE(Near(r.CapturedPixel(cx - 20, bottom), 128, 0, 0)) << "tinted to half";
    EXPECT_TRUE(Near(r.CapturedPixel(cx + 20, bottom), 0, 128, 0)) << "tinted to half";
    EXPECT_TRUE(Near(r.CapturedPixel(5, 5), 0, 0, 255)) << "nothing drawn outside";
    EXPECT_EQ(world.logs().CountContaining("RedGreen.png"), 0) << "a good file is not reported";
}

TEST_F(RenderImageFileTest, WorldSpritesSampleTheFileWithTheirColour) {
    UseFixtureContent();
    Texture2D* texture = FileTexture("img/RedGreen.png", 2, 1);
    // Two texels at one unit each: the sprite covers -1..1 by -0.5..0.5 in the world.
    auto* sprite = world.Create("Sprite")->AddComponent<SpriteRenderer>();
    sprite->sprite = Ref<Sprite>(Sprite::Create(texture, Rect(), Vector2(0.5f, 0.5f), 1.0f));
    sprite->color = Color(1, 1, 1, 1);

    Sdl::GlRenderer& r = Frame();
    // Half a unit to each side is the centre of a texel, and a height of 2 is well clear of the
    // sprite's top edge at 0.5. The points stay valid for the second frame because the camera does
    // not move.
    const Vector3 left = camera->WorldToScreenPoint(Vector3(-0.5f, 0, 0));
    const Vector3 right = camera->WorldToScreenPoint(Vector3(0.5f, 0, 0));
    const Vector3 outside = camera->WorldToScreenPoint(Vector3(0, 2, 0));
    EXPECT_TRUE(Near(r.CapturedPixel(int(left.x), int(left.y)), 255, 0, 0));
    EXPECT_TRUE(Near(r.CapturedPixel(int(right.x), int(right.y)), 0, 255, 0));
    EXPECT_TRUE(Near(r.CapturedPixel(int(outside.x), int(outside.y)), 0, 0, 255));

    // At alpha 0.5 the red texel and the blue background each give half: 255 * 0.5 is about 128 in
    // both channels.
    sprite->color = Color(1, 1, 1, 0.5f);
    Sdl::GlRenderer& again = Frame();
    EXPECT_TRUE(Near(again.CapturedPixel(int(left.x), int(left.y)), 128, 0, 128)) << "half over the blue";
}

// Each source path serves as texture file, object name and the text searched for in the log. The
// three cases fail for different reasons, and why is the part of the message that tells them
// apart.
TEST_F(RenderImageFileTest, MissingOrBrokenFilesAreReportedOnceAndDrawTheirColour) {
    UseFixtureContent();
    struct Case {
        const char* source;
        const char* why;
    };
    for (const Case& c : {Case{"img/Missing.png", "no such file"}, Case{"img/Broken.png", "not a readable PNG"},
                          Case{"../outside.png", "leaves the content folder"}}) {
        SCOPED_TRACE(c.source);
        // Starts each case with an empty log, so the count of one below belongs to this file
        // alone.
        world.logs().Clear();
        Image* image = Make<Image>(c.source, {60, 60});
        image->sprite = Ref<Sprite>(Sprite::Create(FileTexture(c.source, 4, 4), Rect(), Vector2(0.5f, 0.5f)));
        image->color = Color(1, 1, 0, 1);
        // An extra frame before the checked one: a report repeated on every draw would make the
        // count 2.
        Frame();
        Sdl::GlRenderer& r = Frame();
        EXPECT_TRUE(Near(r.CapturedPixel(kWidth / 2, kHeight / 2), 255, 255, 0)) << "the untextured colour";
        EXPECT_EQ(world.logs().CountContaining(c.source), 1);
        EXPECT_TRUE(world.logs().Contains(c.why));
        // All cases draw yellow at the same place. Left active, this image could satisfy the next
        // case's pixel check in its stead.
        image->gameObject()->SetActive(false);
    }
}

TEST_F(RenderImageFileTest, TheBuildsSunSystemLogosLoadAndShow) {
    Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
    auto* logo = Assets::Load<Sprite>("render/images/KrarLogo.asset.json");
    ASSERT_TRUE(logo && logo->texture.get()) << "the logo sprite and its texture load";
    // A texture asset only names its picture, so loading it does not prove that the PNG exists.
    EXPECT_TRUE(std::filesystem::exists(Assets::FullPath(logo->texture->source))) << "the build drew the file";
    // The emblem's ring runs at 110 of 128 pixels from the middle; its corners are clear.
    Image* image = Make<Image>("Logo", {100, 100});
    image->sprite = Ref<Sprite>(logo);
    image->color = Color(1, 0, 0, 1);
    Sdl::GlRenderer& r = Frame();
    const int cx = kWidth / 2, cy = kHeight / 2;
    // The image is 100 wide, so the ring lies at 110 / 128 * 50, about 43 pixels from the middle.
    // A solid box, as drawn for a missing file, would fail the corner check below.
    EXPECT_TRUE(Near(r.CapturedPixel(cx + 43, cy), 255, 0, 0)) << "on the ring";
    EXPECT_TRUE(Near(r.CapturedPixel(cx + 47, cy + 47), 0, 0, 255)) << "a clear corner";
    EXPECT_EQ(world.logs().CountContaining("KrarLogo"), 0);
}

TEST_F(RenderImageFileTest, TheBuildsPlanetTitlesAndCreditsLogoLoadAndShow) {
    Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
    const std::filesystem::path planets = std::filesystem::path(ZEPHYN_CONTENT_DIR) / "world" / "planets";
    int styles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(planets)) {
        const std::string file = entry.path().filename().string();
        if (file.find("Style.asset.json") == std::string::npos) continue;
        SCOPED_TRACE(file);
        auto* style = Assets::Load<Zephyn::PlanetStyleObject>("world/planets/" + file);
        ASSERT_TRUE(style);
        ASSERT_TRUE(style->planetHeader && style->planetHeader->texture.get()) << "the planet's title and its texture";
        EXPECT_TRUE(std::filesystem::exists(Assets::FullPath(style->planetHeader->texture->source)));
        ++styles;
    }
    // Also keeps the loop from passing on a folder where no file name matched.
    EXPECT_EQ(styles, 12) << "the demo galaxy's planets";

    // Which pixels of a box carry the tint (ink) and which show the blue behind (clear).
    auto count = [](Sdl::GlRenderer& r, int x0, int y0, int x1, int y1, int& ink, int& clear) {
        // Starts both counts afresh, so the same two variables serve every box. The box excludes
        // x1 and y1.
        ink = clear = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Blended edge pixels such as (128, 0, 128) match neither colour, so ink and clear
                // need not add up to the box's area.
                if (Near(r.CapturedPixel(x, y), 255, 0, 0)) ++ink;
                if (Near(r.CapturedPixel(x, y), 0, 0, 255)) ++clear;
            }
    };
    const int cx = kWidth / 2, cy = kHeight / 2;
    int ink = 0, clear = 0;
    {
        auto* title = Assets::Load<Sprite>("render/images/TinewoodTitle.asset.json");
        ASSERT_TRUE(title);
        Image* image = Make<Image>("Title", {100, 100});
        image->sprite = Ref<Sprite>(title);
        image->color = Color(1, 0, 0, 1);
        Sdl::GlRenderer& r = Frame();
        // The box holds 96 * 60 = 5760 pixels. Asking for plenty of both kinds rules out an empty
        // image as well as a solid one.
        count(r, cx - 48, cy - 30, cx + 48, cy + 30, ink, clear);
        EXPECT_GT(ink, 400) << "the name's letters";
        EXPECT_GT(clear, 400) << "between and inside the letters";
        // Rows 46 to 48 above the middle are still inside the image, which reaches 50, but must
        // hold no letters.
        count(r, cx - 48, cy + 46, cx + 48, cy + 49, ink, clear);
        EXPECT_EQ(ink, 0) << "above the letters";
        image->gameObject()->SetActive(false);
    }
    {
        auto* logo = Assets::Load<Sprite>("render/images/CreditsLogo.asset.json");
        ASSERT_TRUE(logo);
        Image* image = Make<Image>("Logo", {150, 60});
        image->sprite = Ref<Sprite>(logo);
        image->color = Color(1, 0, 0, 1);
        Sdl::GlRenderer& r = Frame();
        // The plate's middle band is whole from end to end; the name is cut out above it.
        count(r, cx - 70, cy - 2, cx + 70, cy + 2, ink, clear);
        EXPECT_EQ(clear, 0) << "the middle band";
        count(r, cx - 60, cy + 6, cx + 60, cy + 24, ink, clear);
        EXPECT_GT(ink, 200) << "the plate around the name";
        EXPECT_GT(clear, 200) << "the name's letters";
        // The image covers 150 x 60 pixels, so this is the outermost pixel at its upper left.
        EXPECT_TRUE(Near(r.CapturedPixel(cx - 75, cy + 29), 0, 0, 255)) << "a rounded corner";
    }
    EXPECT_EQ(world.logs().CountContaining("Title"), 0);
    EXPECT_EQ(world.logs().CountContaining("CreditsLogo"), 0);
}

}  // namespace
