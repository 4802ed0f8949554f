// Content that loops back on itself or carries numbers a field cannot hold: each is refused with a
// message naming the files or the field, and loading goes on.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ScriptableObject.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace HostileContent {

// The range check follows the underlying type and not the enumerators, so 300 is refused with the
// limits -128 to 127.
enum class Mood : int8_t { Calm = 0, Loud = 1 };

// An asset with one field of each number kind and a list of other assets.
class Sample : public ScriptableObject {
    ZE_OBJECT(Sample, "Tests.HostileSample", ScriptableObject)

public:
    // Defaults such as 7, 3 and 0.5 differ from zero, so a test can tell a field left alone from
    // one that was cleared.
    int count = 7;
    uint8_t small = 3;
    int64_t big = 0;
    float gain = 0.5f;
    double seconds = 1.0;
    Mood mood = Mood::Calm;
    Vector3 offset;
    std::vector<Ref<Sample>> others;

    // The names given here are the JSON keys and also the last part of the path in an error, as in
    // "/small: 256 is out of range".
    template <class V>
    void Reflect(V& v) {
        v("count", count);
        v("small", small);
        v("big", big);
        v("gain", gain);
        v("seconds", seconds);
        v("mood", mood);
        v("offset", offset);
        v("others", others);
    }
};
ZE_REGISTER(Sample)

using HostileContentTest = Testing::WorldTest;

// The shortest loop. The refused entry stays in the list as null, so the list keeps its length of
// one and later entries would keep their positions.
TEST_F(HostileContentTest, AnAssetListingItselfIsRefusedWithItsChain) {
    world.WriteContent("a/F.asset.json", R"({"type": "Tests.HostileSample", "others": ["a/F.asset.json"]})");
    auto* f = Assets::Load<Sample>("a/F.asset.json");
    ASSERT_NE(f, nullptr) << "the asset itself still loads";
    ASSERT_EQ(f->others.size(), 1u);
    EXPECT_EQ(f->others[0], nullptr);
    EXPECT_EQ(world.logs().Messages(LogType::Error),
              (std::vector<std::string>{"a/F.asset.json: /others/0: \"a/F.asset.json\" refers back to a file being "
                                        "loaded (a/F.asset.json -> a/F.asset.json); left empty"}));
    // Loading again must give the same pointer, so the refused reference did not cost the asset
    // its place among the loaded ones.
    EXPECT_EQ(Assets::Load<Sample>("a/F.asset.json"), f) << "loaded once and kept";
}

// Loading A pulls in B, and B pulls in C, whose entry leads back to A while A is still being
// loaded. Only that closing link becomes null; the links from A to B and from B to C stay whole.
TEST_F(HostileContentTest, AssetsReferringToEachOtherAreCutWhereTheLoopCloses) {
    world.WriteContent("a/A.asset.json", R"({"type": "Tests.HostileSample", "others": ["a/B.asset.json"]})");
    world.WriteContent("a/B.asset.json", R"({"type": "Tests.HostileSample", "others": ["a/C.asset.json"]})");
    world.WriteContent("a/C.asset.json", R"({"type": "Tests.HostileSample", "others": ["a/A.asset.json"]})");
    auto* a = Assets::Load<Sample>("a/A.asset.json");
    ASSERT_NE(a, nullptr);
    // B and C were already brought in by loading A, so these calls must return the same objects.
    // The single chain message at the end shows that asking again does not report the loop again.
    auto* b = Assets::Load<Sample>("a/B.asset.json");
    auto* c = Assets::Load<Sample>("a/C.asset.json");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(a->others[0], b);
    EXPECT_EQ(b->others[0], c);
    EXPECT_EQ(c->others[0], nullptr);
    EXPECT_EQ(world.logs().CountContaining("(a/A.asset.json -> a/B.asset.json -> a/C.asset.json -> a/A.asset.json)"), 1);
}

// A refused child template is left out altogether, so the parent has no child there, whereas a
// refused asset reference leaves a null entry.
TEST_F(HostileContentTest, TemplatesInstancingThemselvesAreRefused) {
    world.WriteContent("p/Self.prefab.json", R"({"objects": [{"name": "Self", "children": [{"prefab": "p/Self.prefab.json"}]}]})");
    world.WriteContent("p/Ping.prefab.json", R"({"objects": [{"name": "Ping", "children": [{"prefab": "p/Pong.prefab.json"}]}]})");
    world.WriteContent("p/Pong.prefab.json", R"({"objects": [{"name": "Pong", "children": [{"prefab": "p/Ping.prefab.json"}]}]})");

    auto* self = Assets::Load<GameObject>("p/Self.prefab.json");
    ASSERT_NE(self, nullptr);
    EXPECT_TRUE(self->children().empty());
    EXPECT_EQ(world.logs().CountContaining("p/Self.prefab.json: /objects/0/children/0/prefab: template "
                                           "\"p/Self.prefab.json\" would contain itself (p/Self.prefab.json -> "
                                           "p/Self.prefab.json); left out"),
              1);

    // The longer loop is cut one level down: Ping keeps its Pong child, and only the Ping inside
    // that Pong is missing.
    auto* ping = Assets::Load<GameObject>("p/Ping.prefab.json");
    ASSERT_NE(ping, nullptr);
    ASSERT_EQ(ping->children().size(), 1u);
    EXPECT_EQ(ping->children()[0]->name(), "Pong");
    EXPECT_TRUE(ping->children()[0]->children().empty());
    EXPECT_EQ(world.logs().CountContaining("(p/Ping.prefab.json -> p/Pong.prefab.json -> p/Ping.prefab.json)"), 1);
}

// No file repeats here, so the check for loops has nothing to catch and only the depth bound can
// end the chain.
TEST_F(HostileContentTest, ALongChainOfDistinctFilesStopsAtTheBound) {
    // Ten files more than the bound allows. With the 64 named in the message that makes 74 files,
    // numbered 0 to 73. The last one refers to a file that is not written, but loading stops well
    // before it. The message below spells the number out, so it has to be kept in step with the
    // constant.
    const int files = static_cast<int>(Assets::kMaxNestedLoads) + 10;
    for (int i = 0; i < files; ++i)
        world.WriteContent("chain/" + std::to_string(i) + ".asset.json",
                           R"({"type": "Tests.HostileSample", "others": ["chain/)" + std::to_string(i + 1) +
                               R"(.asset.json"]})");
    ASSERT_NE(Assets::Load<Sample>("chain/0.asset.json"), nullptr);
    EXPECT_EQ(world.logs().CountContaining("content files refer to one another more than 64 deep"), 1);
}

// The nesting here is inside one file, so it meets a different bound from the chain of files
// above, 200 levels instead of 64.
TEST_F(HostileContentTest, DeeplyNestedObjectsAreCutAtTheBound) {
    std::string text = R"({"name": "leaf"})";
    // The text is built from the leaf outwards, each pass wrapping it in one more parent, which
    // gives 5000 levels around the leaf. Just one message is expected, because the cut drops the
    // whole subtree and nothing beneath it is visited to complain again.
    for (int i = 0; i < 5000; ++i) text = R"({"children": [)" + text + "]}";
    world.WriteContent("scenes/Deep.scene.json", R"({"objects": [)" + text + "]}");
    world.SetBuildList({"scenes/Deep.scene.json"});
    SceneManager::LoadScene("Deep");
    EXPECT_EQ(world.logs().CountContaining("objects nest more than 200 deep; left out"), 1);
}

TEST_F(HostileContentTest, NumbersAFieldCannotHoldAreLoadErrorsNamingTheField) {
    // Each case is one JSON member and the exact message it must cause. Fractions are cut before
    // the range check: -2147483649.5 becomes -2147483649, one below the smallest int, and is
    // refused. For the 64-bit field, both an unsigned integer above the signed maximum and a
    // floating value of 9.3e18 are covered.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"("count": 1e30)", "/count: 1e+30 is out of range for this field (-2147483648 to 2147483647)"},
        {R"("count": 4294967296)", "/count: 4294967296 is out of range for this field (-2147483648 to 2147483647)"},
        {R"("count": -2147483649.5)", "/count: -2147483649.5 is out of range for this field (-2147483648 to 2147483647)"},
        {R"("small": 256)", "/small: 256 is out of range for this field (0 to 255)"},
        {R"("small": -1)", "/small: -1 is out of range for this field (0 to 255)"},
        {R"("big": 18446744073709551615)",
         "/big: 18446744073709551615 is out of range for this field (-9223372036854775808 to 9223372036854775807)"},
        {R"("big": 9.3e18)", "/big: 9.3e+18 is out of range for this field (-9223372036854775808 to 9223372036854775807)"},
        {R"("gain": 1e39)", "/gain: 1e+39 is out of range for this field"},
        {R"("gain": -1e300)", "/gain: -1e+300 is out of range for this field"},
        {R"("mood": 300)", "/mood: 300 is out of range for this field (-128 to 127)"},
        {R"("offset": [1, 1e39, 0])", "/offset: malformed value [1,1e+39,0]"},
        {R"("offset": {"x": 1e300})", "/offset: malformed value {\"x\":1e+300}"},
    };
    for (const Case& c : cases) {
        // The messages are compared as a whole list below, so those of the previous case must be
        // gone first.
        world.logs().Clear();
        auto asset = ContentLoader::ReadAssetJson(std::string(R"({"type": "Tests.HostileSample", )") + c.json + "}", "s.asset.json");
        ASSERT_NE(asset, nullptr) << c.json;
        // The cast relies on the type named in the JSON being Sample. The pointer is borrowed from
        // the asset and is good only within this pass.
        auto* s = static_cast<Sample*>(asset.get());
        // The fields are checked in every case and not just the one under test, so a refused
        // number may not disturb its neighbours.
        EXPECT_EQ(s->count, 7) << "the default stays";
        EXPECT_EQ(s->small, 3);
        EXPECT_EQ(s->big, 0);
        EXPECT_EQ(s->gain, 0.5f);
        EXPECT_EQ(s->mood, Mood::Calm);
        // One bad component refuses the whole vector: for [1, 1e39, 0] the x of 1 is not kept
        // either.
        EXPECT_EQ(s->offset, Vector3::zero);
        EXPECT_EQ(world.logs().Messages(LogType::Error), (std::vector<std::string>{std::string("s.asset.json: ") + c.error}))
            << c.json;
    }

    // What fits still reads, fractions into integer fields truncated as ever.
    world.logs().Clear();
    // Values at or near the edge of what fits. -2147483648.9 truncates to the smallest int, 3e38
    // lies just under the largest float of about 3.4e38, and 1e300 is fine for a double although
    // the float field refuses a number of that size.
    auto asset = ContentLoader::ReadAssetJson(
        R"({"type": "Tests.HostileSample", "count": -2147483648.9, "small": 255, "big": -9223372036854775808,
            "gain": 3e38, "seconds": 1e300, "mood": 1, "offset": [1, -2, 3.5]})",
        "s.asset.json");
    auto* s = static_cast<Sample*>(asset.get());
    EXPECT_EQ(world.logs().CountOf(LogType::Error), 0);
    // Written as a subtraction because 2147483648 does not fit an int, so the plain negative
    // literal would have a wider type.
    EXPECT_EQ(s->count, -2147483647 - 1);
    EXPECT_EQ(s->small, 255);
    EXPECT_EQ(s->big, INT64_MIN);
    EXPECT_EQ(s->gain, 3e38f);
    EXPECT_EQ(s->seconds, 1e300);
    EXPECT_EQ(s->mood, Mood::Loud);
    EXPECT_EQ(s->offset, Vector3(1, -2, 3.5f));
}

// Two bad numbers in one object, one on the object and one on its component. The bad layer must
// not keep the component from loading, and each field is reported by itself.
TEST_F(HostileContentTest, ATextComponentWithAnImpossibleCharacterCountLoadsWithItsDefault) {
    world.WriteContent("scenes/T.scene.json", R"({"objects": [{"name": "label", "layer": 1e30,
        "components": [{"type": "Engine.Text", "maxVisibleCharacters": 1e30}]}]})");
    world.SetBuildList({"scenes/T.scene.json"});
    SceneManager::LoadScene("T");
    auto* text = Object::FindObjectOfType<Text>();
    ASSERT_NE(text, nullptr);
    // This is the default of Text written out, so it has to follow if that default changes.
    EXPECT_EQ(text->maxVisibleCharacters, 99999);
    // The list is compared in order, so the object's own field must be reported before those of
    // its components.
    EXPECT_EQ(world.logs().Messages(LogType::Error),
              (std::vector<std::string>{
                  "scenes/T.scene.json: /objects/0/layer: 1e+30 is out of range for this field (-2147483648 to 2147483647)",
                  "scenes/T.scene.json: /objects/0/components/0/maxVisibleCharacters: 1e+30 is out of range for this "
                  "field (-2147483648 to 2147483647)"}));
}

}  // namespace HostileContent
