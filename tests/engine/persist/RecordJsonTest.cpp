/*
 * Checks how RecordJson turns records into JSON text and back, using small structs that list their
 * fields in a Reflect template. Writing and reading both go through that one template, so the
 * order of its calls is the order of keys in the text, and a field left out of it never reaches
 * the JSON. The first tests cover exact output and a full round trip, the later ones tolerant
 * reading, refused text and the limit on list elements. Records start from their member
 * initialisers, which double as the expected values wherever a read must leave a field alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/persist/RecordJson.h"

using Engine::RecordJson;

namespace {

// The values have gaps and a negative one because enums are stored as their number: Far is written
// as 10.
enum class Kind : int { None = 0, Far = 10, Back = -2 };

struct Inner {
    int value = 1;
    std::string name = "in";
    template <class V>
    void Reflect(V& v) {
        v("value", value);
        v("name", name);
    }
};

// Counts hook calls on a nested record. The counters are not passed to Reflect, so they stay out
// of the JSON and can differ between two records whose text is equal.
struct Hooked {
    int before = 0;
    int after = 0;
    std::vector<std::string> list;
    void OnBeforeSerialize() { ++before; }
    void OnAfterDeserialize() { ++after; }
    template <class V>
    void Reflect(V& v) {
        v("list", list);
    }
};

struct Base {
    virtual ~Base() = default;
    int version = 3;
    virtual void OnBeforeSerialize() {}
    // Overwrites whatever version was read, which lets a test see that the hook ran after the
    // fields were filled: a stored 7 ends up as 3.
    virtual void OnAfterDeserialize() { version = 3; }
    template <class V>
    void Reflect(V& v) {
        v("version", version);
    }
};

struct AllTypes : Base {
    bool flag = true;
    int8_t i8 = -8;
    uint8_t u8 = 200;
    int16_t i16 = -300;
    uint16_t u16 = 60000;
    int32_t i32 = -5;
    uint32_t u32 = 4000000000u;
    int64_t i64 = std::numeric_limits<int64_t>::min();
    uint64_t u64 = std::numeric_limits<uint64_t>::max();
    float f = 0.1f;
    double d = 0.1;
    Kind kind = Kind::Far;
    std::string text = "a\"b\\c\n\x01\xC3\xA9";
    std::vector<int> ints{1, 2};
    std::vector<bool> bools{true, false};
    std::array<int32_t, 2> pair{3, -4};
    std::vector<Inner> inners;
    Inner inner;
    // The three absent fields are written as an empty string, an empty list and a default Inner
    // rather than null or a missing key, so the text does not record that they were unset.
    std::optional<std::string> absentText;
    std::optional<std::vector<int>> absentList;
    std::shared_ptr<Inner> absentRecord;
    Engine::Vector3 v3{1, 2.5f, -3};
    Engine::Vector2Int v2i{4, 5};
    std::vector<std::vector<int>> grid{{1}, {}};
    Hooked hooked;
    int afterHookVersion = 0;

    // Calls the base hook by name since overriding replaces it; without that call the version
    // would keep the value read from the text.
    void OnAfterDeserialize() override {
        Base::OnAfterDeserialize();
        ++afterHookVersion;
    }
    template <class V>
    void Reflect(V& v) {
        // Reflect is a template and cannot be virtual, so the base fields have to be visited
        // explicitly. Doing it first puts "version" at the head of the object.
        Base::Reflect(v);
        v("flag", flag);
        v("i8", i8);
        v("u8", u8);
        v("i16", i16);
        v("u16", u16);
        v("i32", i32);
        v("u32", u32);
        v("i64", i64);
        v("u64", u64);
        v("f", f);
        v("d", d);
        v("kind", kind);
        v("text", text);
        v("ints", ints);
        v("bools", bools);
        v("pair", pair);
        v("inners", inners);
        v("inner", inner);
        v("absentText", absentText);
        v("absentList", absentList);
        v("absentRecord", absentRecord);
        v("v3", v3);
        v("v2i", v2i);
        v("grid", grid);
        v("hooked", hooked);
    }
};

constexpr const char* kAllTypesJson =
    "{\"version\":3,\"flag\":true,\"i8\":-8,\"u8\":200,\"i16\":-300,\"u16\":60000,\"i32\":-5,\"u32\":4000000000,"
    "\"i64\":-9223372036854775808,\"u64\":18446744073709551615,\"f\":0.1,\"d\":0.1,\"kind\":10,"
    "\"text\":\"a\\\"b\\\\c\\n\\u0001\xC3\xA9\",\"ints\":[1,2],\"bools\":[true,false],\"pair\":[3,-4],\"inners\":[],"
    "\"inner\":{\"value\":1,\"name\":\"in\"},\"absentText\":\"\",\"absentList\":[],"
    "\"absentRecord\":{\"value\":1,\"name\":\"in\"},\"v3\":{\"x\":1,\"y\":2.5,\"z\":-3},\"v2i\":{\"x\":4,\"y\":5},"
    "\"grid\":[[1],[]],\"hooked\":{\"list\":[]}}";

struct One {
    float f = 0;
    template <class V>
    void Reflect(V& v) {
        v("f", f);
    }
};
struct Two {
    float f = std::numeric_limits<float>::quiet_NaN();
    double d = -std::numeric_limits<double>::infinity();
    template <class V>
    void Reflect(V& v) {
        v("f", f);
        v("d", d);
    }
};

}  // namespace

TEST(RecordJson, WritesCompactJsonInDeclarationOrder) {
    AllTypes record;
    EXPECT_EQ(RecordJson::ToJson(record), kAllTypesJson);
    EXPECT_EQ(record.hooked.before, 1);
}

TEST(RecordJson, ReadsBackEveryFieldKind) {
    AllTypes source;
    source.version = 7;
    source.flag = false;
    source.i8 = 127;
    // Above the largest int64_t and not exactly representable as a double, so it survives only if
    // unsigned integers are parsed as such.
    source.u64 = 12345678901234567890ull;
    source.f = -1.5e-30f;
    source.d = 1.0 / 3.0;
    source.kind = Kind::Back;
    source.text = "\xF0\x9F\x98\x80 \t\"";
    source.ints = {};
    source.bools = {false, false, true};
    source.pair = {-1, 1};
    source.inners = {Inner{5, "x"}, Inner{6, ""}};
    source.absentText = "here";
    source.absentList = std::vector<int>{9};
    source.absentRecord = std::make_shared<Inner>(Inner{8, "shared"});
    source.v3 = {0.25f, -0.0f, 1e20f};
    source.grid = {{}, {1, 2, 3}};
    source.hooked.list = {"a", "b"};
    const std::string json = RecordJson::ToJson(source);

    AllTypes read;
    // Filled beforehand to show that a stored empty list replaces the contents instead of leaving
    // or extending them.
    read.ints = {4, 4, 4};
    RecordJson::FromJsonOverwrite(json, read);
    EXPECT_EQ(read.version, 3) << "the base's after-read hook stamps the version";
    EXPECT_EQ(read.afterHookVersion, 1);
    EXPECT_EQ(read.hooked.after, 1);
    EXPECT_TRUE(read.ints.empty());
    EXPECT_EQ(read.kind, Kind::Back);
    EXPECT_EQ(read.d, 1.0 / 3.0);
    EXPECT_EQ(read.f, -1.5e-30f);
    ASSERT_TRUE(read.absentRecord);
    EXPECT_NE(read.absentRecord, source.absentRecord);
    // The hook reset the version to 3 while the text holds 7. Restoring it lets the comparison of
    // whole texts cover the fields that have no check of their own, such as the vectors and the
    // grid.
    read.version = 7;
    EXPECT_EQ(RecordJson::ToJson(read), json);
}

TEST(RecordJson, FloatsUseTheShortestTextThatReadsBack) {
    // The smallest denormal is about 1.4e-45, yet one digit is enough: 1e-45 is nearer to it than
    // to zero, so it reads back as the same float.
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},           {1.0f, "1"},       {-0.5f, "-0.5"}, {16777216.0f, "16777216"},
        {3.4028235e38f, "3.4028235e+38"}, {1e-7f, "1e-07"}, {0.33333334f, "0.33333334"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (auto [value, text] : cases) {
        One one{value};
        std::string json = RecordJson::ToJson(one);
        EXPECT_EQ(json, std::string("{\"f\":") + text + "}");
        One back;
        RecordJson::FromJsonOverwrite(json, back);
        // Compares the bytes, which is stricter than ==, since that treats 0 and -0 as equal.
        EXPECT_EQ(std::memcmp(&back.f, &value, sizeof value), 0) << text;
    }
}

TEST(RecordJson, NonFiniteFloatsAreWrittenAsZeroAndLogged) {
    Two two;
    Engine::LogCapture capture;
    EXPECT_EQ(RecordJson::ToJson(two), "{\"f\":0,\"d\":0}");
    EXPECT_EQ(capture.CountOf(Engine::LogType::Warning), 2);
    EXPECT_TRUE(capture.Contains("\"f\""));
    EXPECT_TRUE(capture.Contains("\"d\""));
}

TEST(RecordJson, ReadingKeepsDefaultsSkipsUnknownKeysAndWrongKinds) {
    AllTypes read;
    // Starts with a byte order mark, which is skipped. Wrong kinds and out-of-range numbers keep
    // the default, so 300 leaves u8 at 200, but 2.0 and 1e3 are accepted as integers. Null empties
    // a string or list yet leaves a nested record alone, and a third element for the two-element
    // pair is dropped.
    RecordJson::FromJsonOverwrite(
        "\xEF\xBB\xBF { \"i32\" : 42 ,\n\t\"unknown\":{\"deep\":[1,{\"x\":null}],\"s\":\"\\u0041\"},"
        "\"flag\":\"yes\",\"u8\":300,\"u32\":-1,\"i16\":2.0,\"i64\":1e3,\"f\":\"x\",\"ints\":{},"
        "\"pair\":[7,8,9],\"inner\":null,\"text\":null,\"bools\":null,\"inners\":[{\"name\":\"only\"}],"
        "\"v3\":{\"y\":9},\"kind\":1.5}",
        read);
    AllTypes defaults;
    EXPECT_EQ(read.i32, 42);
    EXPECT_EQ(read.flag, defaults.flag);
    EXPECT_EQ(read.u8, defaults.u8);
    EXPECT_EQ(read.u32, defaults.u32);
    EXPECT_EQ(read.i16, 2);
    EXPECT_EQ(read.i64, 1000);
    EXPECT_EQ(read.f, defaults.f);
    EXPECT_EQ(read.ints, defaults.ints);
    EXPECT_EQ(read.pair, (std::array<int32_t, 2>{7, 8}));
    EXPECT_EQ(read.inner.name, "in");
    EXPECT_EQ(read.text, "");
    EXPECT_TRUE(read.bools.empty());
    ASSERT_EQ(read.inners.size(), 1u);
    // A new list element starts from Inner's own defaults, so the missing "value" is 1.
    EXPECT_EQ(read.inners[0].value, 1);
    EXPECT_EQ(read.inners[0].name, "only");
    EXPECT_EQ(read.v3.x, 1);
    EXPECT_EQ(read.v3.y, 9);
    // 1.5 is cut to 1, and the enum takes it although no enumerator has that value.
    EXPECT_EQ(read.kind, static_cast<Kind>(1));
    EXPECT_EQ(read.d, defaults.d);
}

TEST(RecordJson, DecodesEscapesAndSurrogatePairs) {
    Inner read;
    // The pair d83d, de00 combines to U+1F600, four bytes in UTF-8. A lone high or low half
    // becomes U+FFFD, and the text after it is still read.
    RecordJson::FromJsonOverwrite("{\"name\":\"\\u00e9\\ud83d\\ude00\\/\\b\\f\\r|\\ud800|\\udc00x\"}", read);
    EXPECT_EQ(read.name, "\xC3\xA9\xF0\x9F\x98\x80/\b\f\r|\xEF\xBF\xBD|\xEF\xBF\xBDx");
}

TEST(RecordJson, RefusesTextThatIsNotOneObject) {
    // Cases with a NUL byte pass an explicit length, because a plain literal would end at the
    // first one. The last case is balanced JSON under a key Inner lacks, so it is the depth of
    // nesting that gets refused, even in a value that would be skipped.
    const std::string cases[] = {
        "",
        std::string("\0\x01\0\0\0", 5),  // how a legacy binary save begins
        std::string("{\"value\":1}\0", 12),
        "[1]",
        "3",
        "{",
        "{\"value\":}",
        "{\"value\":1}x",
        "{\"value\":1,}",
        "{\"value\":01}",
        "{\"value\":1.}",
        "{\"value\":-}",
        "{\"name\":tru}",
        "{'value':1}",
        "{\"name\":\"open}",
        "{\"name\":\"a\nb\"}",
        "{\"name\":\"\\x\"}",
        "{\"name\":\"\\u12\"}",
        "{\"value\" 1}",
        "{value:1}",
        "{\"extra\":[" + std::string(1000, '[') + std::string(1000, ']') + "]}",
    };
    for (const std::string& json : cases) {
        Inner read;
        EXPECT_THROW(RecordJson::FromJsonOverwrite(json, read), Engine::FormatException) << json;
    }
}

namespace {
struct Lists {
    std::vector<int> ints;
    std::vector<std::vector<int>> nested;
    template <class V>
    void Reflect(V& v) {
        v("ints", ints);
        v("nested", nested);
    }
};

// Repeats one element's text: 3 and "0" give [0,0,0], and a count of 0 gives [].
std::string ListOf(size_t count, const char* element) {
    std::string text = "[";
    for (size_t i = 0; i < count; ++i) {
        if (i) text += ',';
        text += element;
    }
    return text + "]";
}
}  // namespace

// The bound counts the elements of every list in the text together, nested ones included, so
// that neither one long list nor many short ones can make a small text expand without limit.
TEST(RecordJson, ListElementsAreBoundedAcrossTheWholeText) {
    const size_t bound = RecordJson::MaxListElements;
    Lists atBound;
    RecordJson::FromJsonOverwrite("{\"ints\":" + ListOf(bound, "0") + "}", atBound);
    EXPECT_EQ(atBound.ints.size(), bound);

    // With a bound of 1000000, the second text has 500000 + 500001 elements, and the third has
    // 250001 inner lists plus the 750003 numbers in them. No single list in either reaches the
    // bound.
    const std::string overflowing[] = {
        "{\"ints\":" + ListOf(bound + 1, "0") + "}",
        "{\"ints\":" + ListOf(bound / 2, "0") + ",\"nested\":" + ListOf(bound / 2 + 1, "[]") + "}",
        // A quarter of the bound in lists of three: as many elements again inside them.
        "{\"nested\":" + ListOf(bound / 4 + 1, "[0,0,0]") + "}",
    };
    for (const std::string& json : overflowing) {
        Lists read;
        try {
            RecordJson::FromJsonOverwrite(json, read);
            ADD_FAILURE() << "a text of more than " << bound << " list elements was read";
        } catch (const Engine::FormatException& e) {
            // The message spells out the number, so changing MaxListElements means changing this
            // text too.
            EXPECT_NE(std::string(e.what()).find("more than 1000000 list elements"), std::string::npos) << e.what();
        }
    }
    // Skipped lists (keys the record does not know) cost nothing and are not counted.
    Lists skipped;
    RecordJson::FromJsonOverwrite("{\"unknown\":" + ListOf(bound + 1, "0") + ",\"ints\":[1]}", skipped);
    EXPECT_EQ(skipped.ints, std::vector<int>{1});
}
