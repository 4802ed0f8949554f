// The simpler screen-space hit test: renderer bounds only, projected with the main camera, a strict
// comparison, and no answer but false when it lacks what it measures with.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Render.h"
#include "engine/testing/TestWorld.h"
#include "foundation/input/Utilities.h"

using namespace Engine;
using Zephyn::Utilities;

namespace {

class MainCameraHitCheck : public Testing::WorldTest {
protected:
    void SetUp() override { Screen::SetSize(800, 600); }
    void TearDown() override { Screen::Reset(); }

    // Orthographic, half height 5, looking along +z from (x, 0, -10): 60 pixels a unit.
    Camera* MakeCamera(float x, bool main) {
        GameObject* go = world.Create(main ? "Main Camera" : "Other Camera");
        if (main) go->tag = "MainCamera";
        go->transform()->SetPosition(Vector3(x, 0, -10));
        auto* camera = go->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        return camera;
    }
    // A cube squeezed so its bounds project to a 30-pixel width and a depth span of 40: the
    // projected corners are 50 apart, so the test's reach is exactly 25 pixels.
    GameObject* Slab() {
        GameObject* go = world.Create("Slab");
        go->transform()->SetLocalScale(Vector3(0.5f, 0.0f, 40.0f));
        go->AddComponent<MeshFilter>()->SetMesh(Mesh::GetBuiltin(PrimitiveType::Cube));
        go->AddComponent<MeshRenderer>();
        return go;
    }
};

TEST_F(MainCameraHitCheck, ReachIsHalfTheProjectedDiagonalAndTheEdgeMisses) {
    MakeCamera(0, true);
    GameObject* slab = Slab();
    world.logs().Clear();
    const struct {
        Vector2 at;
        bool hit;
    } cases[] = {{{400, 300}, true}, {{424.9f, 300}, true}, {{425, 300}, false}, {{400, 275}, false},
                 {{400, 275.1f}, true}, {{410, 315}, true}, {{415, 320}, false}, {{500, 300}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Utilities::ScreenSpaceHitCheck(slab, c.at), c.hit) << c.at.x << "," << c.at.y;
    EXPECT_TRUE(world.logs().Entries().empty()) << "it never warns";
}

TEST_F(MainCameraHitCheck, ProjectsWithTheMainCameraOnly) {
    MakeCamera(100, false);  // the slab lies far off this one
    Camera* main = MakeCamera(0, true);
    GameObject* slab = Slab();
    EXPECT_TRUE(Utilities::ScreenSpaceHitCheck(slab, {400, 300}));
    main->transform()->SetPosition(Vector3(2, 0, -10));  // the slab's centre moves 120 px left
    EXPECT_FALSE(Utilities::ScreenSpaceHitCheck(slab, {400, 300}));
    EXPECT_TRUE(Utilities::ScreenSpaceHitCheck(slab, {280, 300}));
}

TEST_F(MainCameraHitCheck, FalseWithoutRendererOrMainCamera) {
    GameObject* slab = Slab();
    world.logs().Clear();
    EXPECT_FALSE(Utilities::ScreenSpaceHitCheck(slab, {400, 300})) << "no main camera";
    MakeCamera(0, false);
    EXPECT_FALSE(Utilities::ScreenSpaceHitCheck(slab, {400, 300})) << "a camera not tagged main";

    MakeCamera(0, true);
    GameObject* box = world.Create("Box");
    box->AddComponent<BoxCollider>()->size = Vector3(4, 4, 4);
    EXPECT_FALSE(Utilities::ScreenSpaceHitCheck(box, {400, 300})) << "a collider is not measured";
    EXPECT_FALSE(Utilities::ScreenSpaceHitCheck(nullptr, {400, 300}));
    EXPECT_TRUE(world.logs().Entries().empty());
}

}  // namespace
