/*
 * Pins down the order in which behaviours receive their lifecycle calls, and when destroyed
 * objects read as dead and are freed. Tracers append to one shared trace; a test acts on the
 * world, then calls Take to read and empty the trace, so an expectation covers just the calls
 * since the previous Take. Calls caused by loading, activating or destroying are traced at once,
 * while Start, Update and LateUpdate need a world.Step. The DestroyTest cases look at references
 * and root counts instead of the trace.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Tracer.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;
using EngineTests::Trace;
using EngineTests::Tracer;
using testing::ElementsAre;

namespace {

class LifecycleTest : public Testing::WorldTest {
protected:
    // The trace is a static shared by the whole process, so entries left by an earlier test would
    // otherwise come first in this one.
    void SetUp() override { Trace().clear(); }
    // Copies before clearing, because Trace hands out a reference to the shared vector. Tests also
    // call this and drop the result, to discard what their setup traced.
    std::vector<std::string> Take() {
        auto t = Trace();
        Trace().clear();
        return t;
    }
    // On an active object the tracer has already woken when the label is set, so its first two
    // entries carry the object's name and later ones the label.
    Tracer* Add(GameObject* go, const std::string& label) {
        auto* t = go->AddComponent<Tracer>();
        t->label = label;
        return t;
    }
};

TEST_F(LifecycleTest, SceneLoadRunsAwakeAndEnableOfActiveObjectsInFileOrderAndStartNextFrame) {
    world.WriteContent("scenes/A.scene.json", R"({"objects": [
        {"name": "a", "components": [{"type": "Tests.Tracer", "label": "a"}],
         "children": [{"name": "b", "active": false, "components": [{"type": "Tests.Tracer", "label": "b"}]},
                      {"name": "c", "components": [{"type": "Tests.Tracer", "label": "c", "enabled": false}]}]},
        {"name": "d", "components": [{"type": "Tests.Tracer", "label": "d"}]}]})");
    world.SetBuildList({"scenes/A.scene.json"});
    SceneManager::LoadScene("A");
    // c is awoken though disabled, as the original engine does; b (inactive) is not touched.
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "c.Awake", "d.Awake", "d.OnEnable"));
    world.Step();
    // The frame runs in passes: both Starts come before the first Update, and both Updates before
    // the first LateUpdate. The disabled c takes part in none of them.
    EXPECT_THAT(Take(), ElementsAre("a.Start", "d.Start", "a.Update", "d.Update", "a.LateUpdate", "d.LateUpdate"));

    GameObject* b = GameObject::Find("a")->transform()->GetChild(0)->gameObject();
    // The first activation supplies the Awake that loading held back, and does so at once, without
    // a frame.
    b->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("b.Awake", "b.OnEnable"));
}

TEST_F(LifecycleTest, SetActiveOnParentSkipsInactiveChild) {
    GameObject* parent = world.Create("p");
    GameObject* child = world.Create("c", parent->transform());
    GameObject* off = world.Create("off", parent->transform());
    off->SetActive(false);
    Add(parent, "p");
    Add(child, "c");
    Add(off, "off");
    EXPECT_THAT(Take(), ElementsAre("p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"));
    // A child is active in the hierarchy only while its ancestors are, but its own switch is left
    // alone: c still reads activeSelf as true. The object off has its own switch at false, so
    // neither change of the parent reaches it.
    parent->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "c.OnDisable"));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    // Awake comes once in a behaviour's life, so p and c get only OnEnable when they are switched
    // back on.
    EXPECT_THAT(Take(), ElementsAre("p.OnEnable", "c.OnEnable"));
    off->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("off.Awake", "off.OnEnable"));
}

TEST_F(LifecycleTest, AddComponentAndEnabledSwitch) {
    GameObject* go = world.Create("g");
    Tracer* t = Add(go, "t");
    // Awake and OnEnable ran inside AddComponent, before the label was set.
    EXPECT_THAT(Take(), ElementsAre("g.Awake", "g.OnEnable"));
    t->SetEnabled(false);
    // Setting the value it already has does nothing, so OnDisable is traced once.
    t->SetEnabled(false);
    EXPECT_THAT(Take(), ElementsAre("t.OnDisable"));
    world.Step();
    // Start waits until the behaviour is enabled.
    EXPECT_THAT(Take(), ElementsAre());
    t->SetEnabled(true);
    world.Step();
    EXPECT_THAT(Take(), ElementsAre("t.OnEnable", "t.Start", "t.Update", "t.LateUpdate"));

    GameObject* inactive = world.Create("i");
    inactive->SetActive(false);
    Tracer* late = Add(inactive, "late");
    EXPECT_THAT(Take(), ElementsAre());
    EXPECT_FALSE(late->awoken());
}

TEST_F(LifecycleTest, ObjectDestroyedByAnotherUpdateReadsDeadAtOnceAndIsFreedAtFrameEnd) {
    GameObject* killer = world.Create("killer");
    GameObject* victim = world.Create("victim");
    Tracer* k = Add(killer, "k");
    Add(victim, "v");
    k->destroyInUpdate = victim;
    Ref<GameObject> victimRef(victim);
    Take();
    world.Step();
    // k updates first (created first); v is disabled and destroyed inside k's Update and never updates.
    EXPECT_THAT(Take(), ElementsAre("k.Start", "v.Start", "k.Update", "v.OnDisable", "v.OnDestroy", "k.LateUpdate"));
    EXPECT_TRUE(victimRef == nullptr);
    EXPECT_TRUE(victimRef.IsDestroyed());
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
    world.Step();
    EXPECT_THAT(Take(), ElementsAre("k.Update", "k.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectInstantiatedDuringUpdateStartsAndUpdatesNextFrame) {
    GameObject* templ = world.Create("templ");
    templ->SetActive(false);
    Add(templ, "templ");
    GameObject* spawner = world.Create("spawner");
    Tracer* s = Add(spawner, "s");
    s->spawnInUpdate = templ;
    // The copy keeps the template's inactive switch; activate it from its own Awake-free state.
    templ->SetActive(true);
    Take();
    world.Step();
    // The templ.Awake and templ.OnEnable that follow s.Update belong to the copy: its label was
    // copied before it woke, and s renames it to "spawned" only after Instantiate returns. It gets
    // no LateUpdate in this frame either.
    auto first = Take();
    // The copy is awoken and enabled at once inside s.Update, but starts only next frame.
    EXPECT_THAT(first, ElementsAre("templ.Start", "s.Start", "templ.Update", "s.Update", "templ.Awake",
                                   "templ.OnEnable", "templ.LateUpdate", "s.LateUpdate"));
    world.Step();
    EXPECT_THAT(Take(), ElementsAre("spawned.Start", "templ.Update", "s.Update", "spawned.Update", "templ.LateUpdate",
                                    "s.LateUpdate", "spawned.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObjectRunning) {
    GameObject* go = world.Create("g");
    Tracer* a = Add(go, "a");
    Add(go, "b");
    Take();
    Object::Destroy(a);
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnDestroy"));
    // The lookup passes over the destroyed a at once, before any frame has ended, and finds b.
    EXPECT_EQ(go->GetComponent<Tracer>()->label, "b");
    world.Step();
    EXPECT_THAT(Take(), ElementsAre("b.Start", "b.Update", "b.LateUpdate"));
    EXPECT_EQ(go->GetComponents<Tracer>().size(), 1u);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndOthersRun) {
    struct Thrower : Behaviour {
        void Update() override { throw InvalidOperationException("boom"); }
    };
    // This object is created first, so its exception is thrown before u's turn and would cost u
    // its Update if it left the loop.
    world.Create("t")->AddComponent<Thrower>();
    Add(world.Create("u"), "u");
    Take();
    world.Step();
    EXPECT_THAT(Take(), ElementsAre("u.Start", "u.Update", "u.LateUpdate"));
    EXPECT_EQ(world.logs().Count("InvalidOperationException: boom"), 1);
}

// A type of its own, so that its execution order can change without moving the plain tracers it is
// compared with.
struct Late : Tracer {
    ZE_OBJECT(Late, "Tests.Late", Tracer)
};

TEST_F(LifecycleTest, ExecutionOrderComesBeforeCreationOrder) {
    // The order belongs to the type, not to one component. The higher number puts late after early
    // in each pass although it was created first.
    Late::StaticType().executionOrder = 100;
    auto* late = world.Create("late")->AddComponent<Late>();
    late->label = "late";
    Add(world.Create("early"), "early");
    Take();
    world.Step();
    EXPECT_THAT(Take(), ElementsAre("early.Start", "late.Start", "early.Update", "late.Update", "early.LateUpdate",
                                    "late.LateUpdate"));
    // The type object outlives the test, so the value has to be put back or later tests would run
    // with it.
    Late::StaticType().executionOrder = 0;
}

TEST_F(LifecycleTest, DeadReferenceThrowsMissingReferenceAndNeverTouchesFreedMemory) {
    GameObject* go = world.Create("g");
    Tracer* t = Add(go, "t");
    Ref<Tracer> ref(t);
    Ref<Tracer> never;
    Object::Destroy(go);
    world.Step();  // freed here
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(static_cast<bool>(ref));
    // The exception tells the two cases apart: MissingReferenceException for a target that has
    // been destroyed, NullReferenceException for a reference that was never set.
    EXPECT_THROW(ref->label = "x", MissingReferenceException);
    EXPECT_THROW(never->label = "x", NullReferenceException);
    // A new object may reuse the slot; the old handle still reads null.
    Ref<GameObject> fresh(world.Create("fresh"));
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(fresh != nullptr);
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesSingleLoad) {
    world.WriteContent("scenes/A.scene.json", R"({"objects": [{"name": "keep", "components": [{"type": "Tests.Tracer"}]},
                                                          {"name": "drop", "components": [{"type": "Tests.Tracer"}]}]})");
    world.WriteContent("scenes/B.scene.json", R"({"objects": []})");
    world.SetBuildList({"scenes/A.scene.json", "scenes/B.scene.json"});
    SceneManager::LoadScene("A");
    Object::DontDestroyOnLoad(GameObject::Find("keep"));
    Take();
    SceneManager::LoadScene("B");
    // The tracers have no label, so entries show the object names. The surviving object gets no
    // call at all while its former scene goes away.
    EXPECT_THAT(Take(), ElementsAre("drop.OnDisable", "drop.OnDestroy"));
    ASSERT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_EQ(GameObject::Find("drop"), nullptr);
    // It now belongs to the persistent scene, which a single load does not unload.
    EXPECT_EQ(GameObject::Find("keep")->scene().name(), "DontDestroyOnLoad");
}

}  // namespace

namespace {

using DestroyTest = Testing::WorldTest;

TEST_F(DestroyTest, ChildAndParentDestroyedInOneFrameAreFreedOnce) {
    GameObject* parent = world.Create("parent");
    GameObject* child = world.Create("child", parent->transform());
    Tracer* onChild = child->AddComponent<Tracer>();
    Ref<GameObject> p(parent), c(child);
    Ref<Tracer> t(onChild);
    // Destroyed from the inside out, so the end of the frame meets the tracer and the child both
    // on their own and again through the parent, yet must free each of them once.
    Object::Destroy(onChild);
    Object::Destroy(child);
    Object::Destroy(parent);
    Object::Destroy(parent);  // twice is harmless
    EXPECT_TRUE(p == nullptr);
    EXPECT_TRUE(c == nullptr);
    EXPECT_TRUE(t == nullptr);
    world.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

TEST_F(DestroyTest, DelayedDestroyWaitsForScaledTime) {
    GameObject* go = world.Create("later");
    Ref<GameObject> ref(go);
    // Three frames of 0.125 bring the time to 0.375 and the fourth to exactly 0.5, so a delay
    // counts as over when it is reached, not only when it is passed. These values are exact in
    // binary, so no rounding blurs the limit.
    Object::Destroy(go, 0.5f);
    world.StepFrames(3, 0.125f);
    EXPECT_TRUE(ref != nullptr);
    world.StepFrames(1, 0.125f);
    EXPECT_TRUE(ref == nullptr);
}

TEST_F(DestroyTest, DestroyImmediateFreesAtOnceEvenWithPendingChildren) {
    GameObject* parent = world.Create("parent");
    GameObject* child = world.Create("child", parent->transform());
    Object::Destroy(child);
    // The child is still waiting for the end of the frame when its parent is freed together with
    // it.
    Object::DestroyImmediate(parent);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
    world.Step();  // the child must not be freed a second time here
}

}  // namespace
