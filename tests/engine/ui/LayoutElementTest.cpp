// A layout element that ignores layout takes its object out of the layout groups above it.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Runtime.h"
#include "engine/render/Physics.h"

using namespace Engine;

namespace {

// Checks that a vertical layout group skips a child whose layout element ignores layout, and takes
// it back once that element is disabled. Positions change when SetLayout runs, so the test calls
// it again after each switch. A separate test covers the two physics switches, which
// Runtime::Reset turns back on.
class LayoutElementTest : public UiTest::UiFixture {};

TEST_F(LayoutElementTest, AChildThatIgnoresLayoutKeepsItsPlaceAndTakesNoRoom) {
    GameObject* column = world.Create("Column");
    column->AddComponent<RectTransform>()->SetSizeDelta({200, 400});
    auto* group = column->AddComponent<VerticalLayoutGroup>();
    group->spacing = 5;
    auto child = [&](const char* name) {
        GameObject* go = world.Create(name, column->transform());
        auto* rect = go->AddComponent<RectTransform>();
        rect->SetSizeDelta({100, 40});
        // An odd starting place, so that a child the group has moved can be told from one it left
        // alone.
        rect->SetAnchoredPosition({123, 456});
        return rect;
    };
    RectTransform* a = child("A");
    RectTransform* badge = child("Badge");
    auto* element = badge->gameObject()->AddComponent<LayoutElement>();
    element->ignoreLayout = true;
    RectTransform* b = child("B");
    group->SetLayout();
    EXPECT_EQ(badge->anchoredPosition(), Vector2(123, 456));
    // Half of A's height of 40 below the column's top edge.
    EXPECT_FLOAT_EQ(a->anchoredPosition().y, -20.0f);
    // A's 40, the spacing of 5 and half of B's own 40 make 65.
    EXPECT_FLOAT_EQ(b->anchoredPosition().y, -65.0f) << "right below A: the badge takes no room";
    // Two children of 40 and one gap of 5; counting the badge would give 130.
    EXPECT_FLOAT_EQ(group->preferredHeight(), 85.0f);

    // Switched off, the element no longer asks for anything.
    element->SetEnabled(false);
    EXPECT_FALSE(LayoutElement::IgnoresLayout(badge->gameObject()));
    group->SetLayout();
    // The badge now takes the second slot, where B was before.
    EXPECT_FLOAT_EQ(badge->anchoredPosition().y, -65.0f);
    EXPECT_FALSE(LayoutElement::IgnoresLayout(nullptr));
}

TEST(PhysicsSwitches, StartOnKeepWhatIsSetAndComeBackWithAReset) {
    Testing::TestWorld world;
    EXPECT_TRUE(Physics::autoSimulation());
    EXPECT_TRUE(Physics::autoSyncTransforms());
    Physics::SetAutoSimulation(false);
    Physics::SetAutoSyncTransforms(false);
    EXPECT_FALSE(Physics::autoSimulation());
    EXPECT_FALSE(Physics::autoSyncTransforms());
    Runtime::Reset();
    EXPECT_TRUE(Physics::autoSimulation());
    EXPECT_TRUE(Physics::autoSyncTransforms());
}

}  // namespace
