/*
 * Places objects in the hierarchy and converts between local and world space. Parent and child
 * links live in GameObject, and the transform reads them from there. Local position, rotation and
 * scale are the stored truth; world values are a cache that UpdateWorld fills on demand, parents
 * first. Setters that take world values convert them to local ones through the parent and then
 * mark the cache stale. Changes of structure are reported to SceneRevision, and reparenting may
 * also switch a tree on or off through Lifecycle.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/internal/SceneRevision.h"
#include "engine/core/Scene.h"

namespace Engine {

Transform* Transform::parent() const {
    GameObject* p = _gameObject ? _gameObject->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

int Transform::childCount() const { return static_cast<int>(_gameObject->children().size()); }

// Unlike Find, which returns null for no match, a bad index throws.
Transform* Transform::GetChild(int index) const {
    auto& kids = _gameObject->children();
    if (index < 0 || index >= static_cast<int>(kids.size())) throw ArgumentOutOfRangeException("index", "Transform child out of bounds");
    return kids[static_cast<size_t>(index)]->transform();
}

// The position comes from a linear search of the parent's children, or of the scene's roots when
// there is no parent. An object found in neither reports 0.
int Transform::GetSiblingIndex() const {
    GameObject* go = _gameObject;
    if (GameObject* p = go->parent()) {
        auto& kids = p->children();
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i].get() == go) return static_cast<int>(i);
        return 0;
    }
    SceneData* s = go->sceneData();
    return s ? std::max(0, s->IndexOfRoot(go)) : 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = _gameObject;
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (GameObject* p = go->parent())
        list = &p->_children;
    else if (SceneData* s = go->sceneData())
        list = &s->roots;
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& u) { return u.get() == go; });
    if (it == list->end()) return;
    SceneRevision::BumpStructure();
    auto holder = std::move(*it);
    list->erase(it);
    // Clamped after the removal, so the index counts the remaining siblings. With A, B, C, moving
    // A to index 2 leaves two entries, and inserting at 2 puts it last.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, std::move(holder));
}

// The clamp in SetSiblingIndex turns this oversized index into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Follows one name per slash through direct children: "a/b" looks for a child "a", then for "b"
// under it. At each level the first living match wins with no backtracking, so a second "a" that
// does hold "b" is not tried.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (auto& k : cur->_gameObject->children())
            if (k->IsAlive() && k->name() == part) {
                next = k->transform();
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

// Counts a transform as a child of itself, which lets SetParent refuse both itself and its
// descendants with one test.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = _gameObject;
    if (!go->IsAlive()) return;
    ZE_RETURN_IF(newParent && newParent->IsChildOf(this), Error, LogTag{},
                 "Cannot make a transform a child of itself or of one of its children.", go);
    // Setting the same parent again leaves the sibling order alone and does not bump the revision.
    if (newParent == parent()) return;
    SceneRevision::BumpStructure();
    // The world pose is only needed when it is kept.
    Vector3 pos, scale;
    Quaternion rot;
    if (worldPositionStays) {
        pos = position();
        rot = rotation();
        scale = lossyScale();
    }
    // Must be read before the object is detached, since activity in the hierarchy depends on its
    // parents.
    bool wasActive = go->activeInHierarchy();

    // Ownership sits in this local until the new owner takes it, so the object is not destroyed
    // between the two lists.
    std::unique_ptr<GameObject> holder = go->TakeFromOwner();
    if (!holder) return;
    if (newParent) {
        GameObject* np = newParent->gameObject();
        holder->_parent = np;
        // The whole subtree takes the new parent's scene, as the move may cross scenes. AddRoot
        // does the same on the other branch.
        auto set = [&](auto&& self, GameObject* g) -> void {
            g->_scene = np->_scene;
            for (auto& c : g->_children) self(self, c.get());
        };
        set(set, holder.get());
        np->_children.push_back(std::move(holder));
    } else {
        SceneData* s = go->sceneData() ? go->sceneData() : Scenes::Active();
        s->AddRoot(std::move(holder));
    }
    // The cached world values were built from the old parent and must be dropped before the pose
    // is restored below.
    MarkWorldStale();

    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one;
        // Undoes the parent's scale per axis: a world scale of 6 under a parent scale of 2 needs a
        // local 3. A zero parent scale cannot be undone, so the world value is used as it is.
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        SetLocalScale(Vector3(div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)));
    }
    // Compared after the pose is settled, so lifecycle code sees the object in its final place.
    // Nothing runs if the effective state stayed the same.
    bool nowActive = go->activeInHierarchy();
    if (nowActive && !wasActive)
        Lifecycle::ActivateTree(go);
    else if (!nowActive && wasActive)
        Lifecycle::DeactivateTree(go);
}

// Descends only into children whose cache is valid. UpdateWorld validates a parent before its
// child, so below a stale transform there is nothing valid left to clear, and repeated moves
// without a read stay cheap.
void Transform::MarkSubtreeStale() {
    if (_poseWatched) SceneRevision::BumpPose();
    _worldValid = false;
    _inverseValid = false;
    if (!_gameObject) return;
    for (auto& child : _gameObject->children())
        if (Transform* t = child->transform(); t && t->_worldValid) t->MarkSubtreeStale();
}

// Each world value is built from the parent's as a read of the whole chain used to build it, so a
// kept value equals a fresh one to the last bit.
void Transform::UpdateWorld() const {
    if (_worldValid) return;
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    if (const Transform* p = parent()) {
        // Brings the ancestors up to date first; the lines below read the parent's cached fields
        // directly.
        p->UpdateWorld();
        _localToWorld = p->_localToWorld * local;
        _worldPosition = p->_localToWorld.MultiplyPoint3x4(_localPosition);
        _worldRotation = p->_worldRotation * _localRotation;
        // Multiplies scales axis by axis and ignores rotation, so under a rotated, unevenly scaled
        // parent it can differ from the matrix.
        _lossyScale = Vector3::Scale(p->_lossyScale, _localScale);
    } else {
        _localToWorld = local;
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _lossyScale = _localScale;
    }
    _worldValid = true;
    // The inverse belongs to the previous matrix; worldToLocalMatrix rebuilds it when it is next
    // asked for.
    _inverseValid = false;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    UpdateWorld();
    if (!_inverseValid) {
        _worldToLocal = _localToWorld.inverse();
        _inverseValid = true;
    }
    return _worldToLocal;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return _worldPosition;
}

// Stores the point as the parent sees it, so the next UpdateWorld arrives back at p.
void Transform::SetPosition(const Vector3& p) {
    if (Transform* par = parent())
        _localPosition = par->InverseTransformPoint(p);
    else
        _localPosition = p;
    MarkWorldStale();
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return _worldRotation;
}

// World rotation is the parent's times the local one, so the parent's inverse goes on the left to
// cancel it.
void Transform::SetRotation(const Quaternion& q) {
    if (Transform* p = parent())
        _localRotation = Quaternion::Inverse(p->rotation()) * q;
    else
        _localRotation = q;
    MarkWorldStale();
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return _lossyScale;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    UpdateWorld();
    return _localToWorld.MultiplyPoint3x4(p);
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Called for its effect of refreshing _worldToLocal, which the next line reads.
    worldToLocalMatrix();
    return _worldToLocal.MultiplyPoint3x4(p);
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    UpdateWorld();
    return _localToWorld.MultiplyVector(v);
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    worldToLocalMatrix();
    return _worldToLocal.MultiplyVector(v);
}

// Order decides the axes: the turn on the right acts about the object's own axes, the turn on the
// left about the world's.
void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

// Swings the offset from the pivot and turns the object by the same angle. With the pivot at
// (1,0,0), an object at (3,0,0) turned 180 degrees about y has its offset flipped from (2,0,0) to
// (-2,0,0) and lands at (-1,0,0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    Vector3 pos = position();
    SetPosition(point + q * (pos - point));
    SetRotation(q * rotation());
}

// In Self space the translation is first turned into a world direction; both cases then move the
// world position.
void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetPosition(position() + TransformDirection(translation));
    else
        SetPosition(position() + translation);
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace Engine
