#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

using TransformTest = Testing::WorldTest;

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, PointsThroughARotatedScaledParent) {
    Transform* parent = world.Create("p")->transform();
    parent->SetPosition(Vector3(1, 2, 3));
    parent->SetRotation(Quaternion::Euler(0, 90, 0));  // +z becomes +x
    parent->SetLocalScale(Vector3(2, 2, 2));
    Transform* child = world.Create("c", parent)->transform();
    child->SetLocalPosition(Vector3(0, 0, 1));
    // (0,0,1) scaled to (0,0,2), turned to (2,0,0), moved to (3,2,3).
    ExpectNear(child->position(), Vector3(3, 2, 3));
    ExpectNear(parent->TransformPoint(Vector3(1, 0, 0)), Vector3(1, 2, 1));
    ExpectNear(parent->InverseTransformPoint(Vector3(3, 2, 3)), Vector3(0, 0, 1));
    ExpectNear(parent->TransformDirection(Vector3::forward), Vector3::right);
    ExpectNear(parent->InverseTransformDirection(Vector3::right), Vector3::forward);
    ExpectNear(child->forward(), Vector3::right);
    ExpectNear(child->lossyScale(), Vector3(2, 2, 2));
}

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPose) {
    Transform* a = world.Create("a")->transform();
    a->SetPosition(Vector3(5, 0, 0));
    Transform* b = world.Create("b")->transform();
    b->SetPosition(Vector3(1, 1, 1));
    b->SetParent(a, true);
    ExpectNear(b->position(), Vector3(1, 1, 1));
    ExpectNear(b->localPosition(), Vector3(-4, 1, 1));
    b->SetParent(nullptr, false);
    ExpectNear(b->position(), Vector3(-4, 1, 1));
    b->SetParent(a, false);
    ExpectNear(b->position(), Vector3(1, 1, 1));
    EXPECT_EQ(a->childCount(), 1);
    EXPECT_EQ(a->Find("b"), b);
    // A cycle is refused.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(TransformTest, RotateAboutOwnAndWorldAxesAndLookAt) {
    Transform* t = world.Create("t")->transform();
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    t->Rotate(Vector3(90, 0, 0), Space::Self);
    // Pitching about its own x (which points to world -z) tips forward (+x) down.
    ExpectNear(t->forward(), Vector3(0, -1, 0));
    t->SetRotation(Quaternion::identity);
    t->Rotate(Vector3(0, 90, 0), Space::World);
    ExpectNear(t->forward(), Vector3::right);
    t->SetPosition(Vector3::zero);
    t->LookAt(Vector3(0, 0, -5));
    ExpectNear(t->forward(), Vector3::back);
}

}  // namespace
