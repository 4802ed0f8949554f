// The main road (tests/MainRoad.h) played in a real (usually virtual) window: fingers arrive as SDL
// touch events, every frame is drawn by the GL renderer, and at each place of the road the frame
// is read back, written as a PNG into the build tree ("screenshots/main-road") for a maintainer to
// look at, and sampled where the scene puts things, through the game camera or the layout's own
// rectangles, so a blank or misplaced frame fails.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "MainRoad.h"
#include "WindowShot.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/UI.h"
#include "foundation/settings/GameSettingsHandler.h"
#include "puzzle/path/PathDrawer.h"
#include "puzzle/path/PuzzlePathDrawer.h"
#include "ui/PuzzleCompletePanel.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIHandler.h"
#include "ui/UIPuzzleProgressAnimation.h"
#include "ui/UISettingsButton.h"
#include "ui/UISettingsPanel.h"
#include "world/PlanetStyleObject.h"

using namespace Engine;
using MainRoad::Place;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// Near enough to a colour the scene asks for; tol is per channel, 0..255.
bool Near(Color32 px, Color want, int tol = 40) {
    const Color32 w = Color32(want);
    return std::abs(int(px.r) - int(w.r)) <= tol && std::abs(int(px.g) - int(w.g)) <= tol &&
           std::abs(int(px.b) - int(w.b)) <= tol;
}
// The same hue at some brightness, as a lit surface shows its colour.
bool SameHue(Color32 px, Color want) {
    const float m = std::max({px.r, px.g, px.b}) / 255.0f;
    const float wm = std::max({want.r, want.g, want.b});
    if (m < 0.08f || wm <= 0.0f) return false;
    auto off = [&](float p, float w) { return std::abs(p / 255.0f / m - w / wm); };
    return off(px.r, want.r) < 0.2f && off(px.g, want.g) < 0.2f && off(px.b, want.b) < 0.2f;
}
int Luma(Color32 c) { return (int(c.r) * 3 + int(c.g) * 6 + int(c.b)) / 10; }
std::string Show(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class WindowRoad : public MainRoad::Road {
protected:
    void SetUp() override {
        if (std::string why = WindowShot::OpenWindow("main road", kWidth, kHeight); !why.empty()) GTEST_SKIP() << why;
        Road::SetUp();
        shots = std::filesystem::path(ZEPHYN_CONTENT_DIR).parent_path() / "screenshots" / "main-road";
        std::filesystem::remove_all(shots);
        std::filesystem::create_directories(shots);
    }
    void TearDown() override {
        Road::TearDown();
        Sdl::Shutdown();
    }

    void Frame() override {
        // The planet's sequence has just begun: its first frame still shows the sky undimmed.
        if (skyBeforeDim < 0 && !inShot && Current() == "Zephyn.GameStates.StatePlanetComplete") {
            inShot = true;
            dimPoint = Vector2(float(Screen::width()) * 0.06f, float(Screen::height()) * 0.5f);
            Sdl::GlRenderer& r = Shot("planet-complete-begins");
            inShot = false;
            skyBeforeDim = PatchLuma(r, dimPoint);
            return;
        }
        Sdl::PumpEvents();
        world.Step(MainRoad::kDt);
    }
    void TouchDown(Vector2 at) override { Finger(SDL_FINGERDOWN, at); }
    void TouchMove(Vector2 at) override { Finger(SDL_FINGERMOTION, at); }
    void TouchUp(Vector2 at) override { Finger(SDL_FINGERUP, at); }
    // SDL counts touches in parts of the window from its top-left.
    static void Finger(Uint32 type, Vector2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 1;
        e.tfinger.x = at.x / float(Screen::width());
        e.tfinger.y = 1.0f - at.y / float(Screen::height());
        e.tfinger.pressure = 1.0f;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // Draws one frame, reads it back and writes it as name.png.
    Sdl::GlRenderer& Shot(const std::string& name) {
        Sdl::GlRenderer& r = *Sdl::Renderer();
        r.CaptureNextFrame();
        Frame();
        EXPECT_TRUE(r.hasCapture());
        Texture2D image(r.captureWidth(), r.captureHeight());
        std::vector<Color32> pixels(size_t(r.captureWidth()) * size_t(r.captureHeight()));
        for (int y = 0; y < r.captureHeight(); ++y)
            for (int x = 0; x < r.captureWidth(); ++x) {
                Color32 c = r.CapturedPixel(x, y);
                c.a = 255;
                pixels[size_t(y) * size_t(r.captureWidth()) + size_t(x)] = c;
            }
        image.SetPixels32(pixels);
        const std::vector<uint8_t> png = ImageConversion::EncodeToPNG(image);
        std::ofstream out(shots / (std::to_string(++shotCount) + "-" + name + ".png"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        return r;
    }
    static Color32 At(Sdl::GlRenderer& r, Vector2 p) { return r.CapturedPixel(int(p.x), int(p.y)); }
    static Color32 At(Sdl::GlRenderer& r, const Vector3& world) { return At(r, OnScreen(world)); }

    // The rectangle of a layout element on screen, in pixels.
    static Rect ScreenRect(const Component* c) {
        const auto* rect = c ? c->GetComponent<RectTransform>() : nullptr;
        return rect ? rect->worldRect() : Rect();
    }
    // Pixels inside a text's box that carry its ink, and ones that do not: a label that drew shows
    // both (a box all of one colour drew a plate and no letters, or nothing).
    static void ExpectInkInside(Sdl::GlRenderer& r, const Text* text, const char* what) {
        ASSERT_NE(text, nullptr) << what;
        const Rect box = ScreenRect(text);
        ASSERT_GT(box.width, 4.0f) << what;
        int ink = 0, other = 0;
        for (int y = int(box.y) + 1; y < int(box.yMax()) - 1; ++y)
            for (int x = int(box.x) + 1; x < int(box.xMax()) - 1; ++x)
                (Near(r.CapturedPixel(x, y), text->color, 60) ? ink : other)++;
        EXPECT_GT(ink, 3) << what << " \"" << text->text() << "\": no ink in its box " << box.ToString();
        EXPECT_GT(other, 3) << what << " \"" << text->text() << "\": its box is all ink";
    }
    static const Text* TextIn(const Component* c) {
        return c ? c->GetComponentInChildren<Text>(false) : nullptr;
    }

    // The puzzle-complete panel's medal; null while the panel is down.
    static Zephyn::UI::UIPuzzleProgressAnimation* Medal() {
        const auto shown = Object::FindObjectsOfType<Zephyn::UI::UIPuzzleProgressAnimation>(false);
        return shown.empty() ? nullptr : shown.front();
    }
    // The part of a box's pixels in (nearly exactly) the given colour.
    static float Share(Sdl::GlRenderer& r, const Rect& box, Color want) {
        int in = 0, all = 0;
        for (int y = int(box.y); y < int(box.yMax()); ++y)
            for (int x = int(box.x); x < int(box.xMax()); ++x, ++all)
                if (Near(r.CapturedPixel(x, y), want, 12)) ++in;
        return all ? float(in) / float(all) : 0.0f;
    }
    // After the panel went, its medal must not linger over the planet's sequence or the jam screen.
    void ExpectNoMedal(Sdl::GlRenderer& r, const char* where) {
        ASSERT_GT(medalBox.width, 10.0f) << "the medal was not seen on the puzzle-complete panel";
        EXPECT_LT(Share(r, medalBox, medalGold), 0.1f) << "the puzzle's medal is still up " << where;
    }

    static Zephyn::UI::UIGroupPointer* Layout() { return dynamic_cast<Zephyn::UI::UIGroupPointer*>(Zephyn::UI::UIHandler::CurrentUI()); }

    void Reached(Place place) override;
    void LookAtTheGalaxyAndItsSettings();

    std::filesystem::path shots;
    int shotCount = 0;
    // The sky beside the first planet in its information view.
    Color32 skyBefore{};
    Vector2 skyPoint;
    // Sky left of the planet, half way up, in the planet's sequence: its brightness in the
    // sequence's first frame, before the dimming.
    Vector2 dimPoint;
    int skyBeforeDim = -1;
    bool inShot = false;
    // Where the puzzle-complete medal stood, and its gold.
    Rect medalBox;
    Color medalGold;

    // The mean brightness of the 9 x 9 pixels around p.
    static int PatchLuma(Sdl::GlRenderer& r, Vector2 p) {
        int sum = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) sum += Luma(r.CapturedPixel(int(p.x) + dx, int(p.y) + dy));
        return sum / 81;
    }
};

void WindowRoad::LookAtTheGalaxyAndItsSettings() {
    Zephyn::SunObject* sun = Zephyn::GalaxyManager::Instance()->suns.front().get();
    ASSERT_TRUE(sun->sunRenderer.get());
    const Color sunColor = sun->sunRenderer->GetRenderedColor("_BaseColor");
    {
        Sdl::GlRenderer& r = Shot("galaxy");
        const Color32 onSun = At(r, sun->GetSunScreenPosition());
        EXPECT_TRUE(SameHue(onSun, sunColor)) << "the first sun at its place: " << Show(onSun) << " for "
                                              << sunColor.ToString();
        const Color32 corner = r.CapturedPixel(4, 4);
        EXPECT_FALSE(SameHue(corner, sunColor) && Luma(corner) > 60) << "the sun fills the screen";
    }

    // The settings corner button opens the menu over the galaxy; its back button closes it.
    Zephyn::UI::UIGroupPointer* layout = Layout();
    ASSERT_TRUE(layout && layout->settingsButton.get() && layout->settingsPanel.get());
    ASSERT_TRUE(layout->settingsButton->IsShown());
    const Rect button = ScreenRect(layout->settingsButton.get());
    ASSERT_GT(button.width, 0.0f);
    Tap(button.center());
    ASSERT_TRUE(WaitForState("Zephyn.StateSettings", 2.0f)) << Current();
    Run(1.5f);
    Zephyn::UI::UISettingsPanel* menu = layout->settingsPanel.get();
    ASSERT_TRUE(menu->IsShown());
    {
        Sdl::GlRenderer& r = Shot("settings");
        const Rect box = ScreenRect(menu);
        ASSERT_GT(box.width, 20.0f);
        // The menu's backdrop is almost black; the galaxy beside it is not covered.
        const Color32 inside = At(r, Vector2(box.center().x, box.y + 6));
        EXPECT_LT(Luma(inside), 40) << "inside the menu's bottom edge: " << Show(inside);
        bool inked = false;
        for (const Text* t : menu->GetComponentsInChildren<Text>(false))
            if (!t->text().empty() && ScreenRect(t).width > 8 && box.Contains(ScreenRect(t).center())) {
                ExpectInkInside(r, t, "a menu entry");
                inked = true;
                break;
            }
        EXPECT_TRUE(inked) << "the menu shows no entry";
    }
    ASSERT_TRUE(menu->backButton.get());
    Tap(ScreenRect(menu->backButton.get()).center());
    ASSERT_TRUE(WaitForState("Zephyn.StateSunSelect", 3.0f)) << Current();
    // The galaxy flies its suns in again; the road goes on once the first can be picked.
    ASSERT_TRUE(StepUntil([&] { return sun->IsSelectable(); }, 10.0f));
    Run(1.0f);
    EXPECT_FALSE(menu->IsShown());
    EXPECT_FALSE(layout->SettingsMenuActive()) << "the layout still counts the menu as open";
    Sdl::GlRenderer& r = Shot("galaxy-again");
    EXPECT_TRUE(SameHue(At(r, sun->GetSunScreenPosition()), sunColor)) << "the galaxy again after the menu";
}

void WindowRoad::Reached(Place place) {
    switch (place) {
        case Place::Title: {
            // The settings store applied the stored screen mode when the game started (by default
            // the largest full-screen mode); the run keeps the window's own size.
            Screen::SetResolution(kWidth, kHeight, false);
            Run(3.0f);
            ASSERT_EQ(Screen::width(), kWidth);
            Sdl::GlRenderer& r = Shot("title");
            auto* title = Layout() ? Layout()->gameTitlePointer.get() : nullptr;
            ASSERT_TRUE(title && title->startButtonMain.get());
            const Rect button = ScreenRect(title->startButtonMain.get());
            ASSERT_GT(button.width, 10.0f);
            const Color32 plate = At(r, Vector2(button.x + 4, button.center().y));
            EXPECT_GT(Luma(plate), 170) << "the start button's left end: " << Show(plate);
            ExpectInkInside(r, TextIn(title->startButtonMain.get()), "the start button's label");
            break;
        }
        case Place::Galaxy:
            LookAtTheGalaxyAndItsSettings();
            break;
        case Place::SunSystem: {
            Sdl::GlRenderer& r = Shot("sun-system");
            Zephyn::SunSystem* system = Root()->CurrentSunSystem();
            ASSERT_TRUE(system);
            // Every planet of the system drawn where the camera shows it, none of them sky.
            skyPoint = Vector2(6, float(Screen::height()) - 6);
            const Color32 sky = At(r, skyPoint);
            int shown = 0;
            for (auto* p : Object::FindObjectsOfType<Zephyn::Planet>(false)) {
                const Vector3 s = GameCamera()->WorldToScreenPoint(p->transform()->position());
                if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= Screen::width() || s.y >= Screen::height()) continue;
                const Color32 c = At(r, Vector2(s.x, s.y));
                EXPECT_FALSE(Near(c, Color(sky), 8)) << p->gameObject()->name() << " is sky: " << Show(c);
                ++shown;
            }
            EXPECT_GE(shown, 2) << "planets on screen";
            break;
        }
        case Place::Planet: {
            Sdl::GlRenderer& r = Shot("planet");
            skyBefore = At(r, skyPoint);
            const Color32 planetPx = At(r, first->transform()->position());
            EXPECT_GT(std::abs(Luma(planetPx) - Luma(skyBefore)) + std::abs(int(planetPx.b) - int(skyBefore.b)), 20)
                << "the planet against the sky: " << Show(planetPx) << " and " << Show(skyBefore);
            ExpectInkInside(r, TextIn(Layout() ? Layout()->descriptionPanel.get() : nullptr), "the planet's name");
            break;
        }
        case Place::PuzzleSelect: {
            Sdl::GlRenderer& r = Shot("puzzle-select");
            const Color32 c = At(r, sixth->GetWorldPositionCenter());
            EXPECT_FALSE(Near(c, Color(skyBefore), 8)) << "the sixth puzzle is sky: " << Show(c);
            break;
        }
        case Place::Solving:
        case Place::Solved: {
            Sdl::GlRenderer& r = Shot(place == Place::Solving ? "solving" : "solved");
            const std::vector<Zephyn::PathDrawer*> pieces = sixth->PuzzlePathDrawer()->GetPathObjects();
            ASSERT_GE(pieces.size(), 2u) << "the path drawn so far";
            int checked = 0;
            for (Zephyn::PathDrawer* piece : pieces) {
                // Sampled on the half block toward the next cell: a note marker may sit on the
                // cell's centre, over the dot.
                GameObject* half = piece->blockFront.get();
                if (!half || !half->activeInHierarchy()) continue;
                const Color line = half->GetComponent<Renderer>()->GetRenderedColor("_BaseColor");
                const Color32 c = At(r, half->transform()->position() + Vector3(0, 0.05f, 0));
                // The full-screen pass shades the frame a little; the cubes beneath are far off.
                EXPECT_TRUE(Near(c, line, 60)) << "the path over cell " << piece->transform()->localPosition().ToString()
                                           << ": " << Show(c) << " for " << line.ToString();
                ++checked;
            }
            EXPECT_GE(checked, 2);
            if (place == Place::Solving) {
                // Beside the puzzle the fog fades the sky toward the planet's own colour: a white
                // haze here is a fog drawn without its material.
                const Zephyn::PlanetStyleObject* style = first->PlanetStyleObject();
                ASSERT_TRUE(style && style->dustFadeMaterial.get()) << "the planet's style names no dust fade";
                const Color fog = Screen::width() > Screen::height() ? style->fogSettings.colorWide : style->fogSettings.colorPortrait;
                for (const Vector2 beside : {Vector2(float(Screen::width()) * 0.03f, float(Screen::height()) * 0.5f),
                                             Vector2(float(Screen::width()) * 0.97f, float(Screen::height()) * 0.7f)}) {
                    const Color32 c = At(r, beside);
                    EXPECT_TRUE(Near(c, fog, 50)) << "beside the puzzle at " << beside.ToString() << ": " << Show(c)
                                                  << " for the fog's " << fog.ToString();
                }
            }
            break;
        }
        case Place::PuzzleComplete: {
            Sdl::GlRenderer& r = Shot("puzzle-complete");
            // The planet's progress row: one gold square per puzzle, under its name.
            auto* row = Layout() ? Layout()->planetProgressPanel.get() : nullptr;
            ASSERT_TRUE(row);
            int squares = 0;
            for (const Image* icon : row->GetComponentsInChildren<Image>(false)) {
                const Rect box = ScreenRect(icon);
                if (icon->color.a < 0.99f || box.width < 4 || box.width > 40) continue;
                const Color32 c = At(r, box.center());
                EXPECT_TRUE(Near(c, icon->color)) << "a progress square at " << box.ToString() << ": " << Show(c)
                                                  << " for " << icon->color.ToString();
                ++squares;
            }
            EXPECT_GE(squares, 6) << "the six puzzles' squares";
            ExpectInkInside(r, TextIn(row), "the planet's name over its row");
            // The gold medal: a round one, so its box's corners show what lies behind it.
            const Zephyn::UI::UIPuzzleProgressAnimation* medal = Medal();
            ASSERT_TRUE(medal) << "no medal on the panel";
            medalBox = ScreenRect(medal);
            medalGold = medal->GetCompletionColor(Zephyn::PuzzleCompletionStates::Gold);
            ASSERT_GT(medalBox.width, 10.0f);
            const Color32 mid = At(r, medalBox.center());
            EXPECT_TRUE(Near(mid, medalGold, 30)) << "the medal's middle: " << Show(mid) << " for " << medalGold.ToString();
            for (const Vector2 corner : {Vector2(medalBox.x + 2, medalBox.y + 2), Vector2(medalBox.xMax() - 2, medalBox.yMax() - 2)}) {
                const Color32 c = At(r, corner);
                EXPECT_FALSE(Near(c, medalGold, 30)) << "the medal is a square: its corner " << Show(c);
            }
            break;
        }
        case Place::PlanetComplete: {
            Sdl::GlRenderer& r = Shot("planet-complete");
            // The planet zoomed in with its core open, where the camera shows it.
            const Color32 c = At(r, first->transform()->position());
            EXPECT_FALSE(Near(c, Color(r.CapturedPixel(2, 2)), 8)) << "the planet is background: " << Show(c);
            // Ten seconds in, the sequence has dimmed the sky away from the planet: a quarter of
            // the planet's own sky colour laid over it at a quarter's opacity.
            const Vector2 planetAt = OnScreen(first->transform()->position());
            ASSERT_GT((planetAt - dimPoint).magnitude(), float(Screen::height()) * 0.3f) << "the planet covers the sky point";
            ASSERT_GE(skyBeforeDim, 0) << "the sequence's first frame was not seen";
            EXPECT_GT(skyBeforeDim, 20) << "the planet's sky, undimmed, is no black";
            const int during = PatchLuma(r, dimPoint);
            std::printf("sky at (%.0f, %.0f): brightness %d as the sequence begins, %d ten seconds in\n", dimPoint.x,
                        dimPoint.y, skyBeforeDim, during);
            EXPECT_LT(during, skyBeforeDim * 85 / 100) << "the dimmed sky";
            EXPECT_GT(during, skyBeforeDim / 2) << "dimmed, not blacked out";
            ExpectNoMedal(r, "in the planet's sequence");
            break;
        }
        case Place::JamMode: {
            Sdl::GlRenderer& r = Shot("jam");
            // The recorder's buttons under the instrument, each with its label.
            int labels = 0;
            for (const Text* t : Object::FindObjectsOfType<Text>(false))
                if (t->text() == "Record" || t->text() == "Clear") {
                    ExpectInkInside(r, t, "a recorder button");
                    ++labels;
                }
            EXPECT_EQ(labels, 2) << "the recorder's Record and Clear";
            ExpectNoMedal(r, "in jam mode");
            break;
        }
    }
}

TEST_F(WindowRoad, TheFirstPlanetsSixthPuzzleFromTheTitleToJamModeInTheWindow) {
    ASSERT_NO_FATAL_FAILURE(Play());
    EXPECT_EQ(Complaints(), "") << "nothing complained on the way";
    ExpectPlanetCompletedOnDisk();
}

}  // namespace
