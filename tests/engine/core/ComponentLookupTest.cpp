// Finding components by type: a type with its own engine type is told apart by its type chain,
// one that only inherits its parent's declaration and an interface by the C++ run time; each lookup
// finds exactly the components that are of the asked type.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

struct Pingable {
    virtual ~Pingable() = default;
    virtual int Ping() const = 0;
};

class Base : public Behaviour {
    ZE_OBJECT(Base, "LookupTest.Base", Behaviour)
};
class Declared : public Base {
    ZE_OBJECT(Declared, "LookupTest.Declared", Base)
};
// No declaration of its own: it reports Base's engine type.
class Undeclared : public Base, public Pingable {
public:
    int Ping() const override { return 7; }
};
class Sibling : public Behaviour {
    ZE_OBJECT(Sibling, "LookupTest.Sibling", Behaviour)
};

using ComponentLookup = Testing::WorldTest;

TEST_F(ComponentLookup, EachLookupFindsOnlyComponentsOfTheAskedType) {
    GameObject* go = world.Create("holder");
    auto* sibling = go->AddComponent<Sibling>();
    auto* undeclared = go->AddComponent<Undeclared>();
    auto* declared = go->AddComponent<Declared>();

    EXPECT_EQ(go->GetComponent<Sibling>(), sibling);
    EXPECT_EQ(go->GetComponent<Base>(), undeclared);
    EXPECT_EQ(go->GetComponent<Undeclared>(), undeclared);
    EXPECT_EQ(go->GetComponent<Declared>(), declared);
    EXPECT_EQ(go->GetComponent<Behaviour>(), sibling);
    ASSERT_NE(go->GetComponent<Pingable>(), nullptr);
    EXPECT_EQ(go->GetComponent<Pingable>()->Ping(), 7);
    EXPECT_EQ(go->GetComponents<Base>(), (std::vector<Base*>{undeclared, declared}));
    EXPECT_EQ(go->GetComponents<Undeclared>(), (std::vector<Undeclared*>{undeclared}));
    EXPECT_EQ(go->GetComponents<Component>().size(), 4u) << "the Transform counts too";

    // Through the interface and the shared declaration, a dead component is not found either.
    Object::Destroy(undeclared);
    EXPECT_EQ(go->GetComponent<Undeclared>(), nullptr);
    EXPECT_EQ(go->GetComponent<Pingable>(), nullptr);
    EXPECT_EQ(go->GetComponent<Base>(), declared);
    EXPECT_EQ(Object::FindObjectsOfType<Base>(), (std::vector<Base*>{declared}));
    EXPECT_EQ(go->GetComponentInChildren<Sibling>(), sibling);
}

}  // namespace
