// Box colliders: their world bounds under the object's pose, empty bounds while switched off, and
// their place among the types content can name.
#include <gtest/gtest.h>

#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Render.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

class ColliderTest : public Testing::WorldTest {};

// Compares centre and full size, not half extents, within 1e-4 on each axis, because a rotated
// box's bounds come out of float trigonometry and need not be exact.
void ExpectBounds(const Bounds& b, const Vector3& center, const Vector3& size) {
    EXPECT_NEAR(b.center.x, center.x, 1e-4f);
    EXPECT_NEAR(b.center.y, center.y, 1e-4f);
    EXPECT_NEAR(b.center.z, center.z, 1e-4f);
    EXPECT_NEAR(b.size().x, size.x, 1e-4f);
    EXPECT_NEAR(b.size().y, size.y, 1e-4f);
    EXPECT_NEAR(b.size().z, size.z, 1e-4f);
}

TEST_F(ColliderTest, WorldBoundsCoverTheBoxUnderTheObjectsPose) {
    GameObject* parent = world.Create("Parent");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    parent->transform()->SetLocalScale(Vector3(2, 2, 2));
    GameObject* go = world.Create("Box", parent->transform());
    auto* box = go->AddComponent<BoxCollider>();
    EXPECT_EQ(box->size, Vector3(1, 1, 1)) << "a unit box by default";
    // Centre and size are in the object's own space, so the parent's scale of 2 applies to both.
    // The centre lands at (10, 0 + 1 * 2, 0) and the size (1, 2, 4) becomes (2, 4, 8).
    box->center = Vector3(0, 1, 0);
    box->size = Vector3(1, 2, 4);
    ExpectBounds(box->bounds(), Vector3(10, 2, 0), Vector3(2, 4, 8));
    // Turned a quarter about y, the box's depth lies along x.
    go->transform()->SetLocalEulerAngles(Vector3(0, 90, 0));
    ExpectBounds(box->bounds(), Vector3(10, 2, 0), Vector3(8, 4, 2));
    // Turned 45 degrees, the bounds grow to hold the corners.
    go->transform()->SetLocalEulerAngles(Vector3(0, 45, 0));
    // At 45 degrees the box's width 1 and depth 4 each add their length times cos 45 to the x and
    // z spans: (1 + 4) * 2 * 0.7071 is about 7.07. Height is unaffected by a turn about y and
    // stays 4.
    const float diagonal = (1.0f + 4.0f) * 2.0f * 0.70710678f;
    ExpectBounds(box->bounds(), Vector3(10, 2, 0), Vector3(diagonal, 4, diagonal));
}

TEST_F(ColliderTest, ASwitchedOffColliderHasEmptyBounds) {
    GameObject* go = world.Create("Box");
    go->transform()->SetPosition(Vector3(3, 4, 5));
    auto* box = go->AddComponent<BoxCollider>();
    box->SetEnabled(false);
    // Empty means zero size at the world origin; the object's position (3, 4, 5) must not show
    // through.
    ExpectBounds(box->bounds(), Vector3(), Vector3());
    box->SetEnabled(true);
    ExpectBounds(box->bounds(), Vector3(3, 4, 5), Vector3(1, 1, 1));
    // Here the component is still enabled and its object is inactive, which has to empty the
    // bounds in the same way.
    go->SetActive(false);
    ExpectBounds(box->bounds(), Vector3(), Vector3());
}

TEST_F(ColliderTest, ContentCanNameBoxColliders) {
    const TypeEntry* entry = TypeRegistry::Find("Engine.BoxCollider");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isComponent);
    ASSERT_NE(TypeRegistry::Find("Engine.Collider"), nullptr);
    world.WriteContent("scenes/Box.scene.json", R"({"objects": [{"id": 1, "name": "Area", "position": [1, 0, 0],
        "components": [{"type": "Engine.BoxCollider", "id": 2, "center": [0, 0.5, 0], "size": [2, 1, 3], "isTrigger": true}]}]})");
    world.SetBuildList({"scenes/Box.scene.json"});
    SceneManager::LoadScene("Box");
    GameObject* area = GameObject::Find("Area");
    ASSERT_NE(area, nullptr);
    auto* box = area->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    // The object's position (1, 0, 0) plus the authored centre (0, 0.5, 0) gives (1, 0.5, 0).
    ExpectBounds(box->bounds(), Vector3(1, 0.5f, 0), Vector3(2, 1, 3));
    EXPECT_EQ(world.logs().CountOf(LogType::Error), 0);
}

}  // namespace
