/*
 * Loads and unloads small scenes written as JSON, and checks when they become live, in what order
 * their objects wake and what is logged for faulty content. SetUp writes three scenes with one
 * Tracer each and puts them in the build list. Asynchronous operations advance with world.Step and
 * can be held just before activation, whereas LoadScene has woken the objects by the time it
 * returns. Tracer and Keeper write to the same trace, from which the wake order is read.
 */
#include <gtest/gtest.h>

#include "Tracer.h"
#include "engine/core/Runtime.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"

using namespace Engine;
using EngineTests::Trace;

namespace {

// Moves its object to the persistent scene when it wakes, as the game's managers do.
class Keeper : public Engine::Behaviour {
    ZE_OBJECT(Keeper, "Tests.Keeper", Engine::Behaviour)

public:
    void Awake() override {
        Trace().push_back(gameObject()->name() + ".Awake");
        // This takes the object out of its scene while the load is still waking that scene's
        // roots.
        DontDestroyOnLoad(gameObject());
    }
};
// Lets scene JSON create the component by the name "Tests.Keeper".
ZE_REGISTER(Keeper)

class SceneLoadTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        // Each scene holds one object with the scene's own name and an unlabelled tracer, so
        // entries read "B.Awake" and so on.
        for (const char* n : {"A", "B", "C"})
            world.WriteContent(std::string("scenes/") + n + ".scene.json",
                               std::string(R"({"objects": [{"name": ")") + n +
                                   R"(", "components": [{"type": "Tests.Tracer"}]}]})");
        world.SetBuildList({"scenes/A.scene.json", "scenes/B.scene.json", "scenes/C.scene.json"});
        // Spreads a load over three frames, so progress passes through several values; the step
        // counts in the tests rely on this number.
        SceneManager::SetLoadFrames(3);
        Trace().clear();
    }
};

TEST_F(SceneLoadTest, ProgressHoldsAtExactlyNineTenthsWhileActivationIsHeld) {
    AsyncOperation op = SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    op.SetAllowSceneActivation(false);
    bool completed = false;
    op.OnCompleted([&](AsyncOperation) { completed = true; });
    float last = -1;
    for (int i = 0; i < 3; ++i) {
        world.Step();
        EXPECT_GT(op.progress(), last);
        last = op.progress();
    }
    // The comparison is exact, so the held value must be the float 0.9f itself and not a sum that
    // lands near it.
    EXPECT_EQ(op.progress(), 0.9f);
    world.StepFrames(5);
    EXPECT_EQ(op.progress(), 0.9f);
    EXPECT_FALSE(op.isDone());
    // While it is held, the scene cannot be found by name, although its loading has gone as far as
    // it can.
    EXPECT_FALSE(SceneManager::GetSceneByName("B").IsValid());
    op.SetAllowSceneActivation(true);
    // One frame after the release is enough to activate the scene, finish the operation and run
    // its callback.
    world.Step();
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(op.progress(), 1.0f);
    EXPECT_TRUE(SceneManager::GetSceneByName("B").isLoaded());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"B.Awake", "B.OnEnable"}));
    world.Step();
    // The activation frame left just Awake and OnEnable in the trace, so Start, one frame later,
    // is at index 2.
    EXPECT_EQ(Trace()[2], "B.Start");
}

TEST_F(SceneLoadTest, HeldLoadsActivateInTheOrderTheyBegan) {
    std::vector<AsyncOperation> ops;
    for (const char* n : {"C", "B", "A"}) {
        ops.push_back(SceneManager::LoadSceneAsync(n, LoadSceneMode::Additive));
        ops.back().SetAllowSceneActivation(false);
    }
    world.StepFrames(4);
    for (auto& op : ops) EXPECT_EQ(op.progress(), 0.9f);
    // Allowing a later one first does not let it pass the earlier ones.
    ops[2].SetAllowSceneActivation(true);
    world.Step();
    EXPECT_FALSE(ops[2].isDone());
    ops[0].SetAllowSceneActivation(true);
    ops[1].SetAllowSceneActivation(true);
    world.Step();
    for (auto& op : ops) EXPECT_TRUE(op.isDone());
    // The order is that of the LoadSceneAsync calls: neither the build list, which has A first,
    // nor the releases, where A also came first, changes it.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"C.Awake", "C.OnEnable", "B.Awake", "B.OnEnable", "A.Awake",
                                                 "A.OnEnable"}));
    EXPECT_EQ(SceneManager::sceneCount(), 3);
}

TEST_F(SceneLoadTest, UnloadSparesPersistentObjects) {
    SceneManager::LoadScene("A");
    auto* a = GameObject::Find("A");
    GameObject* keep = GameObject::Create("keep");
    Object::DontDestroyOnLoad(keep);
    Ref<GameObject> aRef(a);
    AsyncOperation op = SceneManager::UnloadSceneAsync("A");
    // The unload finishes within one frame, and by then the objects of the scene already read as
    // dead.
    world.Step();
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(aRef == nullptr);
    EXPECT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_FALSE(SceneManager::GetSceneByName("A").IsValid());
}

TEST_F(SceneLoadTest, UnknownSceneIsLoggedAndFails) {
    AsyncOperation op = SceneManager::LoadSceneAsync("Nowhere");
    // The failure is known at once, without a frame, and the operation also counts as done, so
    // code waiting for isDone does not wait forever.
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(op.failed());
    EXPECT_EQ(world.logs().CountContaining("Scene 'Nowhere' couldn't be loaded"), 1);
}

TEST_F(SceneLoadTest, ContentProblemsAreLoggedWithFileAndPathAndTheRestLoads) {
    // One fault in each component of x: an unknown type, a field Tracer does not have and a
    // reference to a missing id. Only the first costs the component itself; the other two keep
    // their labels and wake.
    world.WriteContent("scenes/Bad.scene.json", R"({"objects": [
        {"name": "x", "components": [{"type": "Tests.Nope"}, {"type": "Tests.Tracer", "label": "ok", "speed": 3},
                                     {"type": "Tests.Tracer", "label": "ok2", "other": {"ref": 99}}]},
        {"name": "y", "components": [{"type": "Tests.Tracer", "label": "y"}]}]})");
    world.SetBuildList({"scenes/Bad.scene.json"});
    SceneManager::LoadScene("Bad");
    auto errors = world.logs().Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 3u);
    // A message gives the file, the path inside it with indices from zero, and the reason:
    // /objects/0/components/1/speed is in the second component of x.
    EXPECT_EQ(errors[0], "scenes/Bad.scene.json: /objects/0/components/0/type: unknown component type \"Tests.Nope\"");
    EXPECT_EQ(errors[1], "scenes/Bad.scene.json: /objects/0/components/1/speed: no field named \"speed\"");
    EXPECT_EQ(errors[2], "scenes/Bad.scene.json: /objects/0/components/2/other: no object with id 99 in this file");
    EXPECT_EQ(Trace(), (std::vector<std::string>{"ok.Awake", "ok.OnEnable", "ok2.Awake", "ok2.OnEnable", "y.Awake",
                                                 "y.OnEnable"}));
}

TEST_F(SceneLoadTest, EveryRootWakesWhenAnEarlierOneMovesToThePersistentScene) {
    world.WriteContent("scenes/Managers.scene.json", R"({"objects": [
        {"name": "first", "components": [{"type": "Tests.Keeper"}]},
        {"name": "second", "components": [{"type": "Tests.Keeper"}]},
        {"name": "after", "components": [{"type": "Tests.Tracer", "label": "after"}]}]})");
    world.SetBuildList({"scenes/Managers.scene.json"});
    SceneManager::LoadScene("Managers");
    // Keeper traces no OnEnable, hence one entry each. If the roots were walked by index in the
    // live list, removing "first" would move "second" into its place and the walk would skip it.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first.Awake", "second.Awake", "after.Awake", "after.OnEnable"}));
}

TEST_F(SceneLoadTest, AComponentsTypeKeyIsNotReadAsAFieldOfThatName) {
    // An image has a field named "type" (simple, sliced, filled); the component's own "type" key
    // names the component and leaves the field at its default.
    world.WriteContent("scenes/Pictures.scene.json", R"({"objects": [
        {"name": "picture", "components": [{"type": "Engine.Image", "fillAmount": 0.5}]}]})");
    world.SetBuildList({"scenes/Pictures.scene.json"});
    SceneManager::LoadScene("Pictures");
    EXPECT_EQ(world.logs().CountOf(LogType::Error), 0);
    auto* image = Object::FindObjectOfType<Image>();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->type, Image::Type::Simple);
    // The key beside "type" is still applied as an ordinary field.
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
}

}  // namespace
