// Camera conversions against points worked out by hand on an 800 x 600 screen (aspect 4/3).
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {
class CameraTest : public Testing::WorldTest {
protected:
    void SetUp() override { Screen::SetSize(800, 600); }
    Camera* MakeCamera(bool ortho, const Vector3& position, const Vector3& euler) {
        GameObject* go = world.Create("Camera");
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = ortho;
        cam->orthographicSize = 5;
        // At 90 degrees the half height of the view equals the depth, since the tangent of 45
        // degrees is 1. Both size and angle are set whatever the projection.
        cam->fieldOfView = 90;
        return cam;
    }
};

// Compares each component with a tolerance, because rotations and divisions leave small rounding
// errors.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(CameraTest, ConversionsMatchHandComputedPointsAndRoundTrip) {
    // Viewport values run from 0 to 1 from the bottom left, and z carries the depth. Orthographic
    // x is 0.5 + 2 / (40/3) = 0.65, and times 800 that is pixel 520; y is 0.5 + 1/10 = 0.6, or
    // 360. In perspective, x is 0.5 + 2 / (80/3) = 0.575, or 460, and y is 0.5 + 1/20 = 0.55, or
    // 330.
    struct Case {
        const char* label;
        bool ortho;
        Vector3 position, euler, world, viewport, screen;
    };
    // The camera-local point is (2, 1, 10) in every case. Orthographic: half height 5, half width
    // 20/3. Perspective with a 90 degree field of view at depth 10: half height 10, half width 40/3.
    // Turned 90 degrees about y the camera looks along +x with its right pointing to -z.
    const Case cases[] = {
        {"ortho", true, {0, 0, -10}, {0, 0, 0}, {2, 1, 0}, {0.65f, 0.6f, 10}, {520, 360, 10}},
        {"ortho turned and moved", true, {5, 0, 0}, {0, 90, 0}, {15, 1, -2}, {0.65f, 0.6f, 10}, {520, 360, 10}},
        {"perspective", false, {0, 0, -10}, {0, 0, 0}, {2, 1, 0}, {0.575f, 0.55f, 10}, {460, 330, 10}},
        {"perspective turned and moved", false, {5, 0, 0}, {0, 90, 0}, {15, 1, -2}, {0.575f, 0.55f, 10}, {460, 330, 10}},
        {"bottom-left corner", true, {0, 0, -10}, {0, 0, 0}, {-20.0f / 3.0f, -5, 0}, {0, 0, 10}, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Camera* cam = MakeCamera(c.ortho, c.position, c.euler);
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(cam->ScreenToViewportPoint(c.screen), c.viewport);
        ExpectNear(cam->ViewportToScreenPoint(c.viewport), c.screen);
        // Removes the camera at once, so the next case does not share the world with it.
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, PixelRectFollowsViewportRectScreenAndTargetTexture) {
    Camera* cam = MakeCamera(true, {0, 0, -10}, {0, 0, 0});
    // The right half of the screen: 0.5 x 800 gives 400 pixels of width, starting at x = 400.
    cam->rect = Rect(0.5f, 0, 0.5f, 1);
    EXPECT_EQ(cam->pixelWidth(), 400);
    EXPECT_EQ(cam->pixelHeight(), 600);
    // Screen points keep the bottom-left origin of the whole screen.
    ExpectNear(cam->ViewportToScreenPoint({0, 0, 1}), {400, 0, 1});
    // The world origin lies straight ahead, so it lands in the middle of the right half: 400 + 200
    // = 600.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {600, 300, 10});

    RenderTexture target(256, 128, 24);
    cam->rect = Rect(0, 0, 1, 1);
    cam->targetTexture = Ref<RenderTexture>(&target);
    EXPECT_EQ(cam->pixelWidth(), 256);
    // 256 / 128 = 2: the target texture replaces the screen as the source of the size.
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->Render();
    EXPECT_EQ(cam->renderRequests(), 1);
    EXPECT_EQ(target.writeCount(), 1);
    // Puts the camera back on the screen, and ends its reference to a texture that is local to
    // this test.
    cam->targetTexture = nullptr;
    Screen::SetSize(600, 800);
    EXPECT_LT(cam->aspect(), 1.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera(true, {}, {});
    Camera* first = MakeCamera(true, {}, {});
    Camera* second = MakeCamera(true, {}, {});
    first->gameObject()->tag = "MainCamera";
    second->gameObject()->tag = "MainCamera";
    // The untagged camera was made earlier and is passed over; of the two tagged ones, the first
    // made wins.
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // A camera drops out when its object is inactive, just as when it is disabled itself. The
    // untagged one is still enabled, yet it never steps in.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_NE(untagged, nullptr);
}
