#pragma once
// Transform: position, rotation and scale of a game object relative to its parent, and the ordered
// list of its children. World values are kept from the last read and worked out again only after this
// transform or one of its parents moved: a change marks the transform and everything below it stale.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

enum class Space { World = 0, Self = 1 };

class Transform : public Component {
    ZE_OBJECT(Transform, "Engine.Transform", Component)

public:
    Transform() = default;

    Transform* parent() const;
    // Moves the object under newParent (null: a root of its scene). With worldPositionStays the
    // world pose is kept, otherwise the local values are. Enable/disable hooks run when the move
    // changes whether the object is active in the hierarchy.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A child by name, or a path of names separated by "/"; null when absent.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;

    const Vector3& localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p) {
        _localPosition = p;
        MarkWorldStale();
    }
    const Quaternion& localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q) {
        _localRotation = q;
        MarkWorldStale();
    }
    const Vector3& localScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s) {
        _localScale = s;
        MarkWorldStale();
    }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
        SetPosition(p);
        SetRotation(q);
    }
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
        _localPosition = p;
        _localRotation = q;
        MarkWorldStale();
    }
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    Vector3 forward() const { return rotation() * Vector3::forward; }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }
    void SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::up, u)); }
    void SetRight(const Vector3& r) { SetRotation(Quaternion::FromToRotation(Vector3::right, r)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    // Euler angles in degrees, applied z, x, y, about the object's own axes or the world's.
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(float x, float y, float z, Space relativeTo = Space::Self) { Rotate(Vector3(x, y, z), relativeTo); }
    void Rotate(const Vector3& axis, float angle, Space relativeTo);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up) {
        if (target) LookAt(target->position(), worldUp);
    }

    bool hasChanged = false;

    // From now on a move of this transform, or of one above it, while its world values are kept
    // counts as a scene change (SceneRevision): for caches that read its pose.
    void WatchPose() const { _poseWatched = true; }

private:
    // Drops the kept world values of this transform and of every one below it. A stale transform
    // has only stale ones below it, so the walk stops at the first that already is.
    void MarkWorldStale() {
        if (!_worldValid) return;
        MarkSubtreeStale();
    }
    void MarkSubtreeStale();
    void UpdateWorld() const;

    Vector3 _localPosition = Vector3::zero;
    Quaternion _localRotation = Quaternion::identity;
    Vector3 _localScale = Vector3::one;
    // World values as of the last read; valid only while _worldValid (the inverse: _inverseValid).
    mutable Matrix4x4 _localToWorld;
    mutable Matrix4x4 _worldToLocal;
    mutable Vector3 _worldPosition;
    mutable Quaternion _worldRotation;
    mutable Vector3 _lossyScale;
    mutable bool _worldValid = false;
    mutable bool _inverseValid = false;
    mutable bool _poseWatched = false;
};

}  // namespace Engine
