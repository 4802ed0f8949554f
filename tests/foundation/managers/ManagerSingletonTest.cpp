/*
 * Checks the life of a ManagerSingleton: creation by the first Instance() call, registration of a
 * component placed by hand, removal of a second one, and replacement after the first is destroyed.
 * Two small managers append their Initialize and OnEnable calls, with the object's name, to one
 * shared list, so that a test can compare order and number. The fixture empties that list before
 * each test. The last test covers SwitchFrameTiming, a manager that does not stay.
 */
#include "foundation/managers/ManagerSingleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestWorld.h"
#include "foundation/managers/SwitchFrameTiming.h"

using namespace Engine;

namespace {

// Both manager types write here. Some tests also clear it midway, so that later checks speak only
// of the calls that follow.
std::vector<std::string> g_calls;

class CountingManager : public ManagerSingleton<CountingManager> {
    ZE_OBJECT(CountingManager, "Tests.CountingManager", ManagerSingleton<CountingManager>)

public:
    // Stays null until Initialize has run; equality with the manager itself then proves that
    // registration came first.
    CountingManager* seenFromInitialize = nullptr;
    void Initialize() override {
        g_calls.push_back("initialize " + name());
        // Re-entrant: the instance is already set, so this creates nothing.
        seenFromInitialize = Instance();
    }
    void OnEnable() override { g_calls.push_back("enable " + name()); }
};

// Initialises without looking at the registration.
class PlainManager : public ManagerSingleton<PlainManager> {
    ZE_OBJECT(PlainManager, "Tests.PlainManager", ManagerSingleton<PlainManager>)

public:
    void Initialize() override { g_calls.push_back("initialize " + name()); }
    void OnEnable() override { g_calls.push_back("enable " + name()); }
};

class ManagerSingletonTest : public Testing::WorldTest {
protected:
    void SetUp() override { g_calls.clear(); }
    // Counts the objects themselves and not the registered instance, so an unwanted second manager
    // would show up.
    static size_t Count() { return Object::FindObjectsOfType<CountingManager>(true).size(); }
};

TEST_F(ManagerSingletonTest, FirstReadCreatesOneInitialisedInstance) {
    // This has to come before the first Instance() call, which would create the manager.
    EXPECT_EQ(CountingManager::UnsafeInstance(), nullptr);
    EXPECT_EQ(Count(), 0u);  // UnsafeInstance never creates
    CountingManager* m = CountingManager::Instance();
    ASSERT_NE(m, nullptr);
    // The name is a fixed prefix plus the registered type name, here with its Tests part.
    // IsAutoCreatedSingleton judges by the name alone, so no object is needed to ask it.
    EXPECT_EQ(m->gameObject()->name(), "(singleton) Tests.CountingManager");
    EXPECT_TRUE(CountingManager::IsAutoCreatedSingleton(m->gameObject()->name()));
    EXPECT_FALSE(CountingManager::IsAutoCreatedSingleton("Managers"));
    EXPECT_EQ(m->seenFromInitialize, m);
    EXPECT_EQ(CountingManager::Instance(), m);
    EXPECT_EQ(Count(), 1u);
    // Registration and Initialize, then the enable reaction, all before the first read returned.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"initialize (singleton) Tests.CountingManager",
                                                 "enable (singleton) Tests.CountingManager"}));
    EXPECT_EQ(CountingManager::FindSingletonInScene(), m);
}

TEST_F(ManagerSingletonTest, ALaterInstanceSwitchesItsObjectOffAndDestroysItsComponent) {
    CountingManager* first = CountingManager::Instance();
    g_calls.clear();
    GameObject* placed = world.Create("Placed");
    // The duplicate is dealt with inside AddComponent, since the checks below hold without a step.
    // The returned pointer is not kept, because the component is already gone.
    placed->AddComponent<CountingManager>();
    EXPECT_FALSE(placed->activeSelf());
    EXPECT_EQ(placed->GetComponent<CountingManager>(), nullptr);
    EXPECT_TRUE(placed->IsAlive());  // the object itself stays
    EXPECT_EQ(CountingManager::Instance(), first);
    EXPECT_TRUE(g_calls.empty());  // never initialised, and switched off before it was enabled
    world.Step();
    EXPECT_EQ(world.logs().Entries().size(), 0u);
}

TEST_F(ManagerSingletonTest, APlacedInstanceRegistersItselfAndSurvivesSceneLoads) {
    GameObject* placed = world.Create("Managers");
    auto* m = placed->AddComponent<CountingManager>();
    // UnsafeInstance is read first: it never creates, so a hit proves that the placed component
    // registered itself.
    EXPECT_EQ(CountingManager::UnsafeInstance(), m);
    EXPECT_EQ(CountingManager::Instance(), m);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"initialize Managers", "enable Managers"}));
    // Registering moved the object into the persistent scene, which is what keeps it through scene
    // loads.
    EXPECT_EQ(placed->sceneData(), Scenes::Persistent());
}

TEST_F(ManagerSingletonTest, AfterTheInstanceIsDestroyedTheNextReadCreatesANewOne) {
    CountingManager* first = CountingManager::Instance();
    Object::Destroy(first->gameObject());
    EXPECT_TRUE(first->Disposed());
    // The destroyed manager is no longer handed out. This null is what lets the next Instance()
    // call create a replacement.
    EXPECT_EQ(CountingManager::UnsafeInstance(), nullptr);
    CountingManager* second = CountingManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "initialize (singleton) Tests.CountingManager"), 2);
    // A further frame must not let any late clean-up of the first manager drop the second one's
    // registration.
    world.Step();
    EXPECT_EQ(CountingManager::Instance(), second);
}

TEST_F(ManagerSingletonTest, MaybeInitializeRunsOnlyOnAnUninitialisedManager) {
    // A manager on an inactive object has not woken, so it has not been initialised.
    GameObject* sleeping = world.Create("Sleeping");
    sleeping->SetActive(false);
    // CountingManager would not do here: its Initialize asks for Instance(), which with nothing
    // registered would create another manager.
    auto* m = sleeping->AddComponent<PlainManager>();
    EXPECT_TRUE(g_calls.empty());
    PlainManager::MaybeInitialize(m);
    EXPECT_EQ(g_calls, std::vector<std::string>{"initialize Sleeping"});
    // It does not mark the manager: a second call runs Initialize again, and so does waking.
    PlainManager::MaybeInitialize(m);
    EXPECT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(PlainManager::UnsafeInstance(), nullptr) << "nor does it register the manager";
    // Waking registers the manager, initialises it and then enables it, so the list ends with
    // three initialise calls, two of them from the calls above, and one enable.
    sleeping->SetActive(true);
    EXPECT_EQ(PlainManager::UnsafeInstance(), m);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"initialize Sleeping", "initialize Sleeping", "initialize Sleeping",
                                                 "enable Sleeping"}));

    // Once woken and initialised, and for null, it does nothing.
    g_calls.clear();
    PlainManager::MaybeInitialize(m);
    PlainManager::MaybeInitialize(nullptr);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ManagerSingletonTest, SwitchFrameTimingRemovesItselfRightAfterRegistering) {
    GameObject* placed = world.Create("Frame timing");
    auto* timing = placed->AddComponent<SwitchFrameTiming>();
    // The component's fields are still readable through the returned pointer, although its object
    // is already gone when AddComponent returns.
    EXPECT_TRUE(timing->auto_);
    EXPECT_EQ(timing->threshold, 33.0f);
    EXPECT_FALSE(placed->IsAlive());
    EXPECT_EQ(SwitchFrameTiming::UnsafeInstance(), nullptr);
    world.Step();
    // Read on demand it creates its object, which removes itself at once too.
    EXPECT_EQ(SwitchFrameTiming::Instance(), nullptr);
    EXPECT_EQ(GameObject::Find("(singleton) SwitchFrameTiming"), nullptr);
    world.Step();
}

}  // namespace
