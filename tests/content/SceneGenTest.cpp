// The scene generator as the build runs it: a pool's pieces written from one template with fresh
// ids and their references moved along, a reference out of the template left alone, and a bad
// pieces block refused with one line naming the file and the place. Then the game scene it wrote
// into the pack: every piece of the path pool has its parts' meshes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "SynthFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using SynthTest::ReadFile;
using SynthTest::TempFolder;
using SynthTest::WriteFile;

// Result of one generator run. The defaults describe a run that left nothing behind: -1 is no
// normal exit code, and scene stays a JSON null until an output file has been parsed.
struct GenRun {
    int exitCode = -1;
    std::string errors;
    json scene;
};

// Writes the source scene to a file, runs the generator on it through the shell and gathers what
// it left behind. The out folder is not created here, so the tool has to make it itself before it
// can write.
GenRun RunGen(const fs::path& folder, const json& source) {
    const fs::path in = folder / "In.scene.json", out = folder / "out" / "Out.scene.json", err = folder / "gen.stderr";
    WriteFile(in, source.dump());
    // A file left at this path by an earlier run would otherwise be parsed below as the result of
    // this one.
    fs::remove(out);
    // The double quotes keep a path with spaces in one argument. Standard error goes to a file so
    // that the messages can be matched after the process has ended.
    const std::string command = std::string("\"") + ZEPHYN_SCENEGEN_TOOL + "\" --in \"" + in.string() + "\" --out \"" +
                                out.string() + "\" 2>\"" + err.string() + "\"";
    const int status = std::system(command.c_str());
    GenRun r;
    // std::system answers a wait status, not the exit code: on Linux an exit with 1 arrives as
    // 256. A process ended by a signal has no exit code and is reported as -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.errors = ReadFile(err);
    // A refused run leaves no file, so scene remains null, which is what the refusal test looks
    // for.
    if (fs::exists(out)) r.scene = json::parse(ReadFile(out));
    return r;
}

// A pool (id 7, its component 8) beside a camera (id 3), with a two-part piece template whose
// second part points back at the camera.
json SmallScene(json pieces) {
    // The pool is the second object, so messages about its block start with /objects/1/pieces. Its
    // pathDrawers list starts empty, so the entries found there later come from the generator.
    return json{{"objects",
                 json::array({json{{"id", 3}, {"name", "Camera"}, {"components", json::array()}},
                              json{{"id", 7},
                                   {"name", "Pool"},
                                   {"components", json::array({json{{"type", "PuzzleDrawerPathPool"},
                                                                    {"id", 8},
                                                                    {"pathDrawers", json::array()}}})},
                                   {"pieces", pieces}}})}};
}

// Ids 1, 2 and 5 belong to the template and differ from the scene's 3, 7 and 8. That makes the two
// references distinguishable: circle names 2, inside the template, and has to be renumbered, while
// probe names 3, outside it, and has to stay.
json Template() {
    return json::parse(R"({"name": "Piece", "components": [{"type": "Zephyn.PathDrawer", "id": 1, "circle": {"ref": 2}}],
                           "children": [{"id": 2, "name": "Dot", "components": [{"type": "Engine.MeshRenderer", "id": 5,
                                         "probe": {"ref": 3}}]}]})");
}

TEST(SceneGen, WritesEveryPieceWithFreshIdsAndItsOwnReferences) {
    TempFolder temp;
    const GenRun r = RunGen(temp.path(), SmallScene({{"count", 3}, {"field", "pathDrawers"}, {"template", Template()}}));
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const json& pool = r.scene["objects"][1];
    EXPECT_FALSE(pool.contains("pieces")) << "the generator's block is not left for the loader";
    ASSERT_EQ(pool["children"].size(), 3u);
    const json& list = pool["components"][0]["pathDrawers"];
    ASSERT_EQ(list.size(), 3u);
    // Seeded with the ids the scene already uses, so a piece that takes one of those fails just
    // like two pieces sharing an id. Three pieces add three ids each, which brings the set from 3
    // to 12.
    std::set<int> ids{3, 7, 8};
    for (int k = 0; k < 3; ++k) {
        const json& piece = pool["children"][size_t(k)];
        EXPECT_EQ(piece["name"], "Piece " + std::to_string(k));
        const json& drawer = piece["components"][0];
        const json& dot = piece["children"][0];
        // The list refers to the id of the piece's drawer component, not to the piece object,
        // which has no id in the template.
        EXPECT_EQ(list[size_t(k)]["ref"], drawer["id"]) << "the pool lists piece " << k;
        EXPECT_EQ(drawer["circle"]["ref"], dot["id"]) << "piece " << k << " points at its own dot";
        EXPECT_EQ(dot["components"][0]["probe"]["ref"], 3) << "a reference out of the template stays";
        // insert answers false in second when the id is already in the set.
        for (int id : {drawer["id"].get<int>(), dot["id"].get<int>(), dot["components"][0]["id"].get<int>()})
            EXPECT_TRUE(ids.insert(id).second) << "id " << id << " used twice";
    }
}

TEST(SceneGen, RefusesABadPiecesBlockNamingThePlace) {
    struct Case {
        const char* name;
        json pieces;
        const char* expected;
    };
    // The valid block is the one from the test above, and each case spoils one part of it. The
    // expected text is a substring, so some cases give the full place and others just the reason.
    const Case cases[] = {
        {"no count", {{"field", "pathDrawers"}, {"template", Template()}}, "/objects/1/pieces/count: expected a whole number"},
        {"count 0", {{"count", 0}, {"field", "pathDrawers"}, {"template", Template()}}, "/objects/1/pieces/count: 0 is not in 1..10000"},
        {"huge count", {{"count", 1000000}, {"field", "pathDrawers"}, {"template", Template()}}, "is not in 1..10000"},
        {"unknown list", {{"count", 2}, {"field", "drawers"}, {"template", Template()}}, "no component has \"drawers\""},
        {"no template", {{"count", 2}, {"field", "pathDrawers"}}, "/objects/1/pieces/template: expected an object"},
        {"template without a listed component", {{"count", 2}, {"field", "pathDrawers"}, {"template", json{{"name", "P"}}}},
         "the listed component needs an id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case keeps the output and messages of one case out of the next.
        TempFolder temp;
        const GenRun r = RunGen(temp.path(), SmallScene(c.pieces));
        // Exactly 1 is a refusal by the tool. A crash would give -1, and a tool the shell cannot
        // find 127.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.errors.find("In.scene.json: "), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find(c.expected), std::string::npos) << r.errors;
        EXPECT_TRUE(r.scene.is_null()) << "nothing written";
    }
}

TEST(SceneGen, TheGameScenesPathPiecesCarryTheirMeshes) {
    const json scene = json::parse(ReadFile(fs::path(ZEPHYN_CONTENT_DIR) / "scenes" / "Main.scene.json"));
    const json* pool = nullptr;
    // A std::function, because the lambda has to call itself by name. The walk goes on after a
    // match, so the last pool in document order wins. The pointer it stores leads into scene and
    // is valid as long as scene lives unchanged.
    std::function<void(const json&)> find = [&](const json& objects) {
        for (const json& o : objects) {
            if (o.value("name", "") == "PuzzleDrawerPathPool") pool = &o;
            if (o.contains("children")) find(o["children"]);
        }
    };
    find(scene["objects"]);
    // Stops the test here, since the lines below dereference the pointer.
    ASSERT_NE(pool, nullptr);
    ASSERT_GE(pool->at("children").size(), 100u) << "enough pieces for a planet of long paths";
    // A piece's parts, by name, and the mesh each draws with.
    const std::map<std::string, std::string> meshes{{"BlockBack", "builtin/Cube.mesh"}, {"BlockFront", "builtin/Cube.mesh"},
                                                    {"Circle", "builtin/Cylinder.mesh"}, {"BendPath", "builtin/Cube.mesh"},
                                                    {"Connection 1", "builtin/Cube.mesh"}, {"Connection 2", "builtin/Cube.mesh"}};
    for (const json& piece : pool->at("children")) {
        std::map<std::string, std::string> found;
        // Collects the meshes of the piece and its descendants at any depth, keyed by the name of
        // the object that holds the filter. Objects without components or children fall back to an
        // empty array.
        std::function<void(const json&)> parts = [&](const json& o) {
            for (const json& c : o.value("components", json::array()))
                if (c["type"] == "Engine.MeshFilter") found[o["name"]] = c["sharedMesh"];
            for (const json& child : o.value("children", json::array())) parts(child);
        };
        parts(piece);
        // Comparing whole maps catches a missing part, an extra part with a mesh and a wrong mesh
        // alike. The assert ends the test at the first bad piece instead of repeating the failure
        // for the rest of the pool.
        ASSERT_EQ(found, meshes) << piece["name"];
    }
}

}  // namespace
