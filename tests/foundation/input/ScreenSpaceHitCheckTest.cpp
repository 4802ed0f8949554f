// The screen-space hit test of scene objects: what it measures (the renderer, else the collider),
// the game camera it projects with, and its two warnings.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Render.h"
#include "engine/testing/TestWorld.h"
#include "foundation/input/InputHandler.h"
#include "world/CameraController.h"

using namespace Engine;
using Heddlow::InputHandler;

namespace {

class ScreenHit : public Testing::WorldTest {
protected:
    void SetUp() override { Screen::SetSize(800, 600); }
    // An orthographic camera of half height 5 looking along +z from (0, 0, -10): 60 pixels a unit,
    // the origin at (400, 300).
    Zephyn::CameraController* Rig(bool withCamera = true) {
        GameObject* rig = world.Create("Camera rig");
        auto* controller = rig->AddComponent<Zephyn::CameraController>();
        if (withCamera) {
            GameObject* go = world.Create("Game camera", rig->transform());
            go->transform()->SetPosition(Vector3(0, 0, -10));
            auto* camera = go->AddComponent<Camera>();
            camera->orthographic = true;
            camera->orthographicSize = 5;
        }
        controller->Init();
        return controller;
    }
    GameObject* Cube(const Vector3& at) {
        GameObject* go = world.Create("Cube");
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->SetMesh(Mesh::GetBuiltin(PrimitiveType::Cube));
        go->AddComponent<MeshRenderer>();
        return go;
    }
    GameObject* Box(const Vector3& at, const Vector3& size) {
        GameObject* go = world.Create("Box");
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
};

TEST_F(ScreenHit, MeasuresTheRendererElseTheColliderOnTheGameCamera) {
    Rig();
    GameObject* cube = Cube(Vector3(0, 0, 0));
    GameObject* box = Box(Vector3(3, 0, 0), Vector3(2, 2, 2));
    struct Case {
        GameObject* target;
        Vector2 at;
        bool hit;
    };
    // The cube projects from (370, 270) to (430, 330), depth 9.5 to 10.5: reach 42.43 px around
    // (400, 300). The box from (520, 240) to (640, 360), depth 9 to 11: reach 84.86 px around (580, 300).
    const Case cases[] = {
        {cube, {400, 300}, true}, {cube, {430, 300}, true},  {cube, {442, 300}, true},
        {cube, {443, 300}, false}, {cube, {400, 250}, false}, {box, {580, 384}, true},
        {box, {580, 385}, false}, {box, {400, 300}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputHandler::ScreenSpaceHitCheck(c.target, c.at), c.hit)
            << c.target->name() << " at " << c.at.ToString();
    EXPECT_EQ(world.logs().CountOf(LogType::Warning), 0);
}

TEST_F(ScreenHit, NothingToMeasureOrNoCameraIsWarnedAndMisses) {
    const char* empty = "trying to check for object with no collider or renderer";
    GameObject* box = Box(Vector3(0, 0, 0), Vector3(1, 1, 1));
    EXPECT_FALSE(InputHandler::ScreenSpaceHitCheck(box, {400, 300}));
    EXPECT_EQ(world.logs().Count("no camera found"), 1) << "no camera controller yet";
    Zephyn::CameraController* controller = Rig(false);
    EXPECT_EQ(controller->Camera(), nullptr);
    EXPECT_FALSE(InputHandler::ScreenSpaceHitCheck(box, {400, 300}));
    EXPECT_EQ(world.logs().Count("no camera found"), 2) << "a controller without a camera";

    Rig();
    EXPECT_TRUE(InputHandler::ScreenSpaceHitCheck(box, {400, 300}));
    // A switched-off collider measures nothing.
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(InputHandler::ScreenSpaceHitCheck(box, {400, 300}));
    EXPECT_EQ(world.logs().Count(empty), 1);
    // A renderer is measured first, even when it draws nothing.
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    box->AddComponent<MeshRenderer>();
    EXPECT_FALSE(InputHandler::ScreenSpaceHitCheck(box, {400, 300}));
    EXPECT_EQ(world.logs().Count(empty), 2);
    EXPECT_FALSE(InputHandler::ScreenSpaceHitCheck(nullptr, {400, 300}));
    EXPECT_EQ(world.logs().Count(empty), 3);
}

}  // namespace
