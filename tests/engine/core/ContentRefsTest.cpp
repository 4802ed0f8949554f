/*
 * Checks how references made by content and code behave as their targets come and go: instances
 * that arrive a frame later, links into a scene that may not be loaded, and searches by type.
 * Those tests share a fixture world, and its Step call is what lets pending instantiations and
 * unloads finish. The last test needs no world and reads a JSON list straight into a vector.
 */
#include <gtest/gtest.h>

#include "Tracer.h"
#include "engine/content/AsyncInstantiate.h"
#include "engine/content/CrossSceneRef.h"
#include "engine/content/SceneManager.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;
using EngineTests::Tracer;

namespace {

using ContentRefsTest = Testing::WorldTest;

TEST_F(ContentRefsTest, AsyncInstantiationCompletesInALaterFrameAndReleaseDestroys) {
    world.WriteContent("prefabs/Planet.prefab.json", R"({"objects": [{"name": "Planet", "components": [{"type": "Tests.Tracer"}]}]})");
    auto ok = InstantiateHandle::Start("prefabs/Planet.prefab.json");
    auto bad = InstantiateHandle::Start("prefabs/Missing.prefab.json");
    std::vector<std::string> order;
    // Both callbacks are added before the frame step, and the order they write shows that a
    // missing file still completes its handle, as failed, and in its turn.
    ok.OnCompleted([&](InstantiateHandle h) { order.push_back(h.succeeded() ? "ok" : "failed"); });
    bad.OnCompleted([&](InstantiateHandle h) { order.push_back(h.succeeded() ? "ok" : "failed"); });
    EXPECT_FALSE(ok.isDone());
    world.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"ok", "failed"}));
    ASSERT_NE(ok.Result(), nullptr);
    EXPECT_EQ(ok.Result()->name(), "Planet(Clone)");
    EXPECT_TRUE(ok.Result()->activeInHierarchy());
    // A Ref compares equal to null once its object is destroyed, so it can be tested after the
    // release, where a raw pointer could not show it. No frame step is needed in between.
    Ref<GameObject> instance(ok.Result());
    ok.Release();
    EXPECT_TRUE(instance == nullptr);
}

TEST_F(ContentRefsTest, CrossSceneReferenceResolvesOnlyWhileItsSceneIsLoaded) {
    world.WriteContent("scenes/Intro.scene.json", R"({"objects": [{"name": "IntroHandler", "id": 7, "components": [{"type": "Tests.Tracer", "id": 8}]}]})");
    world.SetBuildList({"scenes/Intro.scene.json"});
    CrossSceneRef<Tracer> ref;
    LoadContext ctx;
    // Reading the reference while its scene is absent is no error; the lookup is left to get().
    ReadJsonValue(nlohmann::json::parse(R"({"scene": "Intro", "ref": 7})"), ref, ctx, "/introHandlerRef");
    EXPECT_EQ(ctx.errors, 0);
    EXPECT_EQ(ref.get(), nullptr);
    SceneManager::LoadScene("Intro", LoadSceneMode::Additive);
    // The id 7 belongs to the game object, while the reference is typed to the component, which
    // has id 8. It must still arrive at the component.
    ASSERT_NE(ref.get(), nullptr);
    EXPECT_EQ(ref.get()->gameObject()->name(), "IntroHandler");
    SceneManager::UnloadSceneAsync("Intro");
    world.Step();
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(ContentRefsTest, FindObjectsOfTypeWithAndWithoutInactive) {
    GameObject* a = world.Create("a");
    a->AddComponent<Tracer>();
    GameObject* b = world.Create("b", a->transform());
    b->AddComponent<Tracer>();
    b->SetActive(false);
    GameObject* keep = world.Create("keep");
    keep->AddComponent<Tracer>();
    Object::DontDestroyOnLoad(keep);
    EXPECT_EQ(Object::FindObjectsOfType<Tracer>().size(), 2u);
    EXPECT_EQ(Object::FindObjectsOfType<Tracer>(true).size(), 3u);
    EXPECT_EQ(Object::FindObjectOfType<Tracer>()->gameObject(), a);
    Object::Destroy(a);
    // Destroying a takes its inactive child b along, so of three only keep is left.
    EXPECT_EQ(Object::FindObjectsOfType<Tracer>(true).size(), 1u);
}

}  // namespace

TEST(ContentFieldsTest, AListOfFlagsReadsTrueFalseAndIntegersAndReportsOtherEntries) {
    // Starts with one entry to show that reading replaces the list: five values come out, not six.
    std::vector<bool> flags{true};
    LoadContext ctx;
    ReadJsonValue(nlohmann::json::parse(R"([true, false, 1, 0, "x"])"), flags, ctx, "/pattern");
    // The string is counted as an error but still takes a place as false, so the entries keep
    // their positions.
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(ctx.errors, 1);
}
