/*
 * Builds small transform hierarchies in a test world and checks the world values they report. The
 * point, parenting and rotation tests compare with numbers worked out by hand; the test of kept
 * values rebuilds the expected result from the local values of the chain after each change.
 * Comparisons of vectors go through one helper with a fixed tolerance, because turns by Euler
 * angles leave small rounding errors.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

using TransformTest = Testing::WorldTest;

// Compares axis by axis, so a failure shows which component is off. The tolerance is absolute,
// which suits the small coordinates used here but would be too tight for very large ones.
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
    // (1,0,0) is scaled to (2,0,0), turned to (0,0,-2), since the turn that takes +z to +x takes
    // +x to -z, and moved to (1,2,1).
    ExpectNear(parent->TransformPoint(Vector3(1, 0, 0)), Vector3(1, 2, 1));
    // The same steps undone in reverse: minus the position gives (2,0,0), turned back (0,0,2),
    // halved (0,0,1).
    ExpectNear(parent->InverseTransformPoint(Vector3(3, 2, 3)), Vector3(0, 0, 1));
    // A direction is only turned. With the parent's scale it would have length 2, with its
    // position it would be shifted.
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
    // With true the world pose stays and the local one is recomputed: (1,1,1) - (5,0,0) =
    // (-4,1,1).
    b->SetParent(a, true);
    ExpectNear(b->position(), Vector3(1, 1, 1));
    ExpectNear(b->localPosition(), Vector3(-4, 1, 1));
    // With false the local values stay, so the local (-4,1,1) is now read as the world position,
    // and under a again it gives (1,1,1).
    b->SetParent(nullptr, false);
    ExpectNear(b->position(), Vector3(-4, 1, 1));
    b->SetParent(a, false);
    ExpectNear(b->position(), Vector3(1, 1, 1));
    EXPECT_EQ(a->childCount(), 1);
    EXPECT_EQ(a->Find("b"), b);
    // A cycle is refused.
    a->SetParent(b);
    // b is already a child of a, so accepting the call would close a loop and a walk up the
    // parents would never reach null.
    EXPECT_EQ(a->parent(), nullptr);
}

// World values are kept between reads; every kind of change above a transform must show in its next
// read, exactly as if nothing had been kept.
TEST_F(TransformTest, WorldValuesFollowEveryChangeAboveAfterBeingRead) {
    Transform* root = world.Create("root")->transform();
    Transform* other = world.Create("other")->transform();
    other->SetPosition(Vector3(-3, 1, 0));
    other->SetRotation(Quaternion::Euler(10, 0, 30));
    Transform* mid = world.Create("mid", root)->transform();
    Transform* leaf = world.Create("leaf", mid)->transform();
    // The offset and turn make an ancestor's rotation show in the leaf's position as well as in
    // its forward.
    leaf->SetLocalPosition(Vector3(0, 0, 1));
    leaf->SetLocalRotation(Quaternion::Euler(0, 0, 15));

    // What each value is from the local values of the chain alone.
    auto expectFresh = [&](const char* step) {
        SCOPED_TRACE(step);
        // Each parent is multiplied on the left, so a point passes through the leaf first and the
        // topmost ancestor last.
        Matrix4x4 m = Matrix4x4::TRS(leaf->localPosition(), leaf->localRotation(), leaf->localScale());
        Quaternion q = leaf->localRotation();
        for (Transform* t = leaf->parent(); t; t = t->parent()) {
            m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()) * m;
            q = t->localRotation() * q;
        }
        ExpectNear(leaf->position(), m.MultiplyPoint3x4(Vector3::zero));
        ExpectNear(leaf->TransformPoint(Vector3(1, 2, 3)), m.MultiplyPoint3x4(Vector3(1, 2, 3)));
        // Takes a known local point out with the rebuilt matrix and expects the transform to bring
        // it back.
        ExpectNear(leaf->InverseTransformPoint(m.MultiplyPoint3x4(Vector3(4, 5, 6))), Vector3(4, 5, 6));
        ExpectNear(leaf->forward(), q * Vector3::forward);
        // The first three columns are the scaled axes, so their lengths are the world scale.
        ExpectNear(leaf->lossyScale(), Vector3(m.GetColumn(0).magnitude(), m.GetColumn(1).magnitude(),
                                               m.GetColumn(2).magnitude()));
    };
    // Reads everything once before the first change, so that the change meets values already kept.
    expectFresh("start");
    // The steps build on one another and their order matters: moving other reaches the leaf only
    // because the step before it put mid under other.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"root moved", [&] { root->SetLocalPosition(Vector3(1, 2, 3)); }},
        {"root turned", [&] { root->SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
        {"root scaled", [&] { root->SetLocalScale(Vector3(2, 2, 2)); }},
        {"mid placed in the world", [&] { mid->SetPosition(Vector3(0, 5, 0)); }},
        {"mid turned in the world", [&] { mid->SetRotation(Quaternion::Euler(45, 0, 0)); }},
        {"mid rotated about itself", [&] { mid->Rotate(Vector3(0, 30, 0)); }},
        {"root rotated about the world", [&] { root->Rotate(Vector3::up, 20, Space::World); }},
        {"mid translated", [&] { mid->Translate(Vector3(1, 0, 0)); }},
        {"mid moved under another, world pose kept", [&] { mid->SetParent(other, true); }},
        {"other moved", [&] { other->SetLocalPosition(Vector3(2, 2, 2)); }},
        {"mid back under root, local values kept", [&] { mid->SetParent(root, false); }},
        {"mid made a root", [&] { mid->SetParent(nullptr, false); }},
        {"mid's local pose set at once", [&] { mid->SetLocalPositionAndRotation(Vector3(0, 1, 0), Quaternion::Euler(0, 0, 90)); }},
    };
    for (const auto& [step, change] : changes) {
        change();
        expectFresh(step);
    }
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
    // From the origin the direction to the target is the target itself, here straight along -z.
    t->LookAt(Vector3(0, 0, -5));
    ExpectNear(t->forward(), Vector3::back);
}

}  // namespace
