// The jam screens of the game scene as the pack lays them out, entered on a planet of the pack as
// the player enters them, with every kind of instrument, in both orientations: the navigation's
// Record and Clear and the playback ring's random-note button stand beside the instrument once it
// has come in, apart from each other and inside the safe area, the ring round the planet core. The
// router offers a touch to every button under it, so an overlap would let a key played low on the
// screen switch the recording off or clear it, and one played high also play a random note.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "GameSceneWorld.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeInterfaceGroup.h"
#include "jam/JamModeObjectBase.h"
#include "jam/Recorder.h"
#include "jam/interfaces/JamModeInputInterfaceBase.h"
#include "jam/navigation/JamModeNavigationNormal.h"
#include "jam/track/JamModePlaybackTrack.h"
#include "ui/ZephynUIButton.h"
#include "world/CameraController.h"
#include "world/Planet.h"
#include "world/PlanetCore.h"
#include "world/SunSystem.h"

using namespace Engine;
using namespace Zephyn::JamMode;
using Zephyn::UI::ZephynUIButton;

namespace {

constexpr float kDt = 1.0f / 30.0f;

struct ScreenBox {
    float left, bottom, right, top;
};

ScreenBox BoxOf(GameObject* object) {
    std::array<Vector3, 4> c{};
    if (auto* rect = object->GetComponent<RectTransform>()) rect->GetWorldCorners(c);
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

// Edges that merely touch do not count.
bool Overlap(const ScreenBox& a, const ScreenBox& b) {
    return a.left < b.right - 1.0f && b.left < a.right - 1.0f && a.bottom < b.top - 1.0f && b.bottom < a.top - 1.0f;
}

bool Inside(const ScreenBox& inner, const ScreenBox& outer) {
    return inner.left >= outer.left - 1.0f && inner.right <= outer.right + 1.0f && inner.bottom >= outer.bottom - 1.0f &&
           inner.top <= outer.top + 1.0f;
}

std::string Show(const ScreenBox& b) {
    return "(" + std::to_string(int(b.left)) + ", " + std::to_string(int(b.bottom)) + ")-(" + std::to_string(int(b.right)) + ", " +
           std::to_string(int(b.top)) + ")";
}

bool Contains(const std::vector<ZephynUIButton*>& buttons, const ZephynUIButton* button) {
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

class JamScreenLayout : public GameSceneWorld, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            Screen::SetSize(1920, 1080);
            Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
        } else {
            Screen::SetSize(1080, 1920);
            Screen::SetOrientation(ScreenOrientation::Portrait);
        }
        LoadGameScene(3, kDt);
        // The ring follows the planet core, which jam mode places where the camera frames it.
        Zephyn::SunSystem* system = LoadSunSystem(0, kDt);
        ASSERT_NE(system, nullptr);
        ASSERT_FALSE(system->LoadedPlanets().empty());
        planet = system->LoadedPlanets().front().get();
        ASSERT_NE(planet, nullptr);
        EnterJamMode(system, planet, kDt);
    }

    Zephyn::Planet* planet = nullptr;
};

TEST_P(JamScreenLayout, TheScreensButtonsStandClearOfEveryInstrument) {
    JamModeHandler* handler = JamModeHandler::Instance();
    Zephyn::Recorder* recorder = Zephyn::Recorder::Instance();
    ASSERT_TRUE(handler && recorder);
    // One instrument of each kind the pack plays.
    std::vector<JamModeObjectBase*> kinds;
    std::vector<std::string> seen;
    for (const auto& ref : recorder->jamObjects)
        if (JamModeObjectBase* jam = ref.get(); jam && std::find(seen.begin(), seen.end(), jam->GetTypeName()) == seen.end()) {
            seen.push_back(jam->GetTypeName());
            kinds.push_back(jam);
        }
    ASSERT_EQ(kinds.size(), 4u) << "keys, strings, percussion and effect pads";

    for (JamModeObjectBase* jam : kinds) {
        SCOPED_TRACE(jam->GetTypeName());
        handler->SetIsActive(true);
        handler->Init(jam);
        // The keys, strings and pads slide in one after another.
        world.AdvanceSeconds(3.0f, kDt);
        JamModeInterfaceGroup* group = handler->Interface();
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group, GetParam() ? handler->interfaceWide.get() : handler->interfaceTall.get());
        ASSERT_NE(group->safeAreaPanel.get(), nullptr);
        auto* navigation = dynamic_cast<JamModeNavigationNormal*>(handler->Navigation());
        ASSERT_NE(navigation, nullptr);
        JamModePlaybackTrack* ring = group->jamModePlaybackTrack.get();
        ASSERT_NE(ring, nullptr);
        JamModeInputInterfaceBase* input = handler->CurrentInterface();
        ASSERT_NE(input, nullptr);

        const auto keys = input->gameObject()->GetComponentsInChildren<ZephynUIButton>(false);
        ASSERT_FALSE(keys.empty());
        std::vector<ZephynUIButton*> controls;
        for (ZephynUIButton* button : group->gameObject()->GetComponentsInChildren<ZephynUIButton>(false))
            if (!Contains(keys, button)) controls.push_back(button);
        ASSERT_TRUE(Contains(controls, navigation->recordButton.get())) << "Record";
        ASSERT_TRUE(Contains(controls, navigation->clearButton.get())) << "Clear";
        ASSERT_TRUE(Contains(controls, ring->startStopButton.get())) << "the ring's random-note button";

        const ScreenBox safeArea = BoxOf(group->safeAreaPanel->gameObject());
        for (ZephynUIButton* key : keys) {
            const ScreenBox k = BoxOf(key->gameObject());
            EXPECT_TRUE(Inside(k, safeArea)) << "a key of the instrument at " << Show(k) << " is outside the safe area " << Show(safeArea);
            for (ZephynUIButton* control : controls) {
                const ScreenBox c = BoxOf(control->gameObject());
                EXPECT_FALSE(Overlap(k, c)) << control->gameObject()->name() << " at " << Show(c) << " lies under "
                                            << key->gameObject()->name() << " at " << Show(k);
            }
        }
        for (size_t i = 0; i < controls.size(); ++i) {
            const ScreenBox c = BoxOf(controls[i]->gameObject());
            EXPECT_TRUE(Inside(c, safeArea)) << controls[i]->gameObject()->name() << " at " << Show(c) << " is outside the safe area "
                                             << Show(safeArea);
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const ScreenBox d = BoxOf(controls[j]->gameObject());
                EXPECT_FALSE(Overlap(c, d)) << controls[i]->gameObject()->name() << " at " << Show(c) << " and "
                                            << controls[j]->gameObject()->name() << " at " << Show(d) << " overlap";
            }
        }

        // The ring is drawn round the core: its button is where the ring is seen.
        const Zephyn::CameraController* cameraController = Zephyn::CameraController::Instance();
        ASSERT_TRUE(cameraController && cameraController->Camera() && planet->planetCore);
        const Vector3 core = cameraController->Camera()->WorldToScreenPoint(planet->planetCore->transform()->position());
        const ScreenBox r = BoxOf(ring->gameObject());
        EXPECT_NEAR((r.left + r.right) / 2.0f, core.x, 1.0f) << "the ring at " << Show(r);
        EXPECT_NEAR((r.bottom + r.top) / 2.0f, core.y, 1.0f) << "the ring at " << Show(r);
        handler->SetIsActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, JamScreenLayout, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Landscape" : "Portrait"; });

}  // namespace
