#include "foundation/UniqueId.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/TestWorld.h"

namespace {

// Ids carry a 28-character tail that the short form drops.
const std::string kTail = "-0123456789abcdef0123456789";  // 27 characters
static_assert(sizeof("-0123456789abcdef0123456789") - 1 == 27);

TEST(UniqueIdTest, ShortIdTable) {
    struct Row {
        std::string id;
        std::string expected;
    } rows[] = {
        // "Planet" then "_" both go; the tail goes.
        {"Planet_Desert One" + kTail + "X", "Desert_One"},
        {"Planet__Ice" + kTail + "X", "Ice"},
        // Not beginning with "Planet": the start stays, except leading "_".
        {"__Sun System A" + kTail + "X", "Sun_System_A"},
        {"Sunny" + kTail + "X", "Sunny"},
        // "Planet" only as a prefix, and only once.
        {"PlanetPlanet_B" + kTail + "X", "Planet_B"},
        // Blanks in the dropped tail do not matter.
        {"Planet_Moss" + std::string(" 123456789 123456789 1234567"), "Moss"},
        // Exactly the tail left: the short form is empty.
        {"Planet_" + kTail + "X", ""},
        // Too short to lose the tail: the stripped text, blanks still turned.
        {"Planet_Short one", "Short_one"},
        {"", ""},
        {"Planet", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(UniqueId::ShortIdOf(r.id), r.expected) << "'" << r.id << "'";
}

using UniqueIdComponentTest = Engine::Testing::WorldTest;

TEST_F(UniqueIdComponentTest, ShortIdReadsTheAuthoredId) {
    auto* id = world.Create("Planet")->AddComponent<UniqueId>();
    id->uniqueId = "Planet_Desert One" + kTail + "X";
    EXPECT_EQ(id->ShortId(), "Desert_One");
    id->uniqueId = "Planet_Renamed" + kTail + "Y";
    EXPECT_EQ(id->ShortId(), "Renamed");  // computed on every read
}

}  // namespace
