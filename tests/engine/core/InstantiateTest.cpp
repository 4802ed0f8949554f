/*
 * Checks how Instantiate copies a tree of objects: which references move over to the copy, where
 * the copy is placed, and how a template loaded from content differs from its copies. Tracer
 * components carry the references, since their reflected fields hold single references as well as
 * a list. Each test builds its sources in the fixture's world or loads them, then compares
 * addresses in the copy with those in the source.
 */
#include <gtest/gtest.h>

#include "Tracer.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;
using EngineTests::Tracer;

namespace {

using InstantiateTest = Testing::WorldTest;

TEST_F(InstantiateTest, ReferencesInsideTheCopyPointIntoItAndOthersStay) {
    GameObject* outside = world.Create("outside");
    GameObject* root = world.Create("Planet_Kalimba");
    GameObject* child = world.Create("child", root->transform());
    auto* rootTracer = root->AddComponent<Tracer>();
    auto* childTracer = child->AddComponent<Tracer>();
    rootTracer->other = childTracer;           // inside
    rootTracer->destroyInUpdate = outside;     // outside
    // One entry lies on each side of the copied tree, so the list has to be remapped entry by
    // entry: index 0 becomes the copied child, index 1 stays on outside.
    rootTracer->list = {child->transform(), outside->transform()};
    childTracer->other = root;                 // inside, the root itself
    rootTracer->label = "kept";

    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Planet_Kalimba(Clone)");
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->name(), "child");
    auto* copyTracer = copy->GetComponent<Tracer>();
    auto* copyChildTracer = copy->transform()->GetChild(0)->GetComponent<Tracer>();
    EXPECT_EQ(copyTracer->label, "kept");
    EXPECT_EQ(copyTracer->other.get(), copyChildTracer);
    EXPECT_EQ(copyTracer->destroyInUpdate.get(), outside);
    ASSERT_EQ(copyTracer->list.size(), 2u);
    EXPECT_EQ(copyTracer->list[0].get(), copy->transform()->GetChild(0));
    EXPECT_EQ(copyTracer->list[1].get(), outside->transform());
    EXPECT_EQ(copyChildTracer->other.get(), copy);
    // The original is untouched.
    EXPECT_EQ(rootTracer->other.get(), childTracer);
}

TEST_F(InstantiateTest, ParentPositionAndComponentOriginal) {
    GameObject* parent = world.Create("parent");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    GameObject* templ = world.Create("t");
    templ->transform()->SetLocalPosition(Vector3(1, 2, 3));
    auto* tracer = templ->AddComponent<Tracer>();

    GameObject* local = Instantiate(templ, parent->transform());
    EXPECT_EQ(local->transform()->parent(), parent->transform());
    EXPECT_EQ(local->transform()->localPosition(), Vector3(1, 2, 3));

    // The position is taken in world space even with a parent given: under a parent at x = 10, a
    // local reading would put the copy at (15, 5, 5).
    GameObject* placed = Instantiate(templ, Vector3(5, 5, 5), Quaternion::identity, parent->transform());
    EXPECT_EQ(placed->transform()->position(), Vector3(5, 5, 5));

    // Copying through a component copies its whole object and returns the matching component of
    // the copy.
    Tracer* copyOfComponent = Instantiate(tracer);
    ASSERT_NE(copyOfComponent, nullptr);
    EXPECT_NE(copyOfComponent, tracer);
    EXPECT_EQ(copyOfComponent->gameObject()->name(), "t(Clone)");
}

TEST_F(InstantiateTest, TemplateFromContentIsNeverActiveAndItsCopiesAre) {
    // The tracer's ref 1 names id 1, the object that owns it, so the copy's reference must come
    // out as the copy itself.
    world.WriteContent("prefabs/Dot.prefab.json", R"({"objects": [{"name": "Dot", "id": 1,
        "components": [{"type": "Tests.Tracer", "label": "dot", "other": {"ref": 1}}]}]})");
    auto* templ = Assets::Load<GameObject>("prefabs/Dot.prefab.json");
    ASSERT_NE(templ, nullptr);
    EXPECT_FALSE(templ->activeInHierarchy());
    EXPECT_FALSE(templ->GetComponent<Tracer>()->awoken());
    // Loaded once and shared.
    EXPECT_EQ(Assets::Load<GameObject>("prefabs/Dot.prefab.json"), templ);
    GameObject* copy = Instantiate(templ);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_TRUE(copy->GetComponent<Tracer>()->awoken());
    EXPECT_EQ(copy->GetComponent<Tracer>()->other.get(), copy);
}

}  // namespace
