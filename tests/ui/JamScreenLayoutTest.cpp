// The jam screens of the game scene as the pack lays them out, with every kind of instrument, in
// both orientations: the navigation's Record and Clear stand beside the instrument once it has
// come in. The router offers a touch to every button under it,
// so an overlap would let a key played low on the screen switch the recording off or clear it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "GameSceneWorld.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeInterfaceGroup.h"
#include "jam/JamModeObjectBase.h"
#include "jam/Recorder.h"
#include "jam/interfaces/JamModeInputInterfaceBase.h"
#include "jam/navigation/JamModeNavigationNormal.h"
#include "ui/ZephynUIButton.h"

using namespace Engine;
using namespace Zephyn::JamMode;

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

std::string Show(const ScreenBox& b) {
    return "(" + std::to_string(int(b.left)) + ", " + std::to_string(int(b.bottom)) + ")-(" + std::to_string(int(b.right)) + ", " +
           std::to_string(int(b.top)) + ")";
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
    }
};

TEST_P(JamScreenLayout, RecordAndClearStandBesideEveryInstrument) {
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
        auto* navigation = dynamic_cast<JamModeNavigationNormal*>(handler->Navigation());
        ASSERT_NE(navigation, nullptr);
        std::vector<std::pair<std::string, ScreenBox>> controls;
        controls.emplace_back("Record", BoxOf(navigation->recordButton->gameObject()));
        controls.emplace_back("Clear", BoxOf(navigation->clearButton->gameObject()));

        JamModeInputInterfaceBase* input = handler->CurrentInterface();
        ASSERT_NE(input, nullptr);
        const auto keys = input->gameObject()->GetComponentsInChildren<Zephyn::UI::ZephynUIButton>(false);
        ASSERT_FALSE(keys.empty());
        const ScreenBox screen{0.0f, 0.0f, float(Screen::width()), float(Screen::height())};
        for (Zephyn::UI::ZephynUIButton* key : keys) {
            const ScreenBox k = BoxOf(key->gameObject());
            EXPECT_TRUE(Overlap(k, screen)) << "a key of the instrument is still off screen at " << Show(k);
            for (const auto& [name, box] : controls)
                EXPECT_FALSE(Overlap(k, box)) << name << " at " << Show(box) << " lies under " << key->gameObject()->name() << " at " << Show(k);
        }
        for (const auto& [name, box] : controls) EXPECT_TRUE(Overlap(box, screen)) << name << " is on screen";
        handler->SetIsActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, JamScreenLayout, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Landscape" : "Portrait"; });

}  // namespace
