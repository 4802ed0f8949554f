/*
 * Exercises three small helpers: an in-place shuffle, a lookup that turns a destroyed object into
 * null, and a scene field that reads as its scene name. The shuffle and the field are tested on
 * plain values. The lookup runs in a test world, because it needs a game object that can be
 * created and then destroyed within one frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/testing/TestWorld.h"
#include "foundation/utilities/HelperExtensions.h"
#include "foundation/utilities/Math.h"
#include "foundation/utilities/SceneField.h"

using namespace Engine;
using namespace Heddlow::Utilities;

namespace {

TEST(MathTest, ShuffleKeepsTheItemsAndReachesEveryOrder) {
    std::set<std::vector<int>> seen;
    // Six orders over 600 rounds give about 100 hits each, so a fair shuffle misses one with a
    // chance near 6 * (5/6)^600, which is practically zero.
    for (int round = 0; round < 600; ++round) {
        std::vector<int> list{1, 2, 3};
        Math::Shuffle(list);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        seen.insert(list);
    }
    EXPECT_EQ(seen.size(), 6u);  // all 3! orders come up

    std::vector<std::string> empty, one{"a"};
    Math::Shuffle(empty);
    Math::Shuffle(one);
    EXPECT_EQ(one, (std::vector<std::string>{"a"}));
}

using HelperExtensionsTest = Testing::WorldTest;

TEST_F(HelperExtensionsTest, GetTurnsADestroyedObjectIntoNull) {
    GameObject* go = world.Create("Thing");
    Ref<GameObject> ref = go;
    EXPECT_EQ(HelperExtensions::Get(go), go);
    EXPECT_EQ(HelperExtensions::Get(ref), go);
    Object::Destroy(go);
    EXPECT_EQ(HelperExtensions::Get(go), nullptr);  // still in memory until the frame ends
    EXPECT_EQ(HelperExtensions::Get(ref), nullptr);
    EXPECT_EQ(HelperExtensions::Get(static_cast<GameObject*>(nullptr)), nullptr);
}

TEST(SceneFieldTest, ConvertsToItsSceneName) {
    SceneField field;
    EXPECT_EQ(static_cast<const std::string&>(field), "");
    field.SceneName = "IntroScene";
    const std::string& name = field;
    EXPECT_EQ(name, "IntroScene");
}

}  // namespace
