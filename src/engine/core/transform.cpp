/*
 * Converts between local and world values by recursing through the parents; nothing is cached, so
 * a change to a parent shows at once in its children. Points are scaled, then rotated, then moved,
 * and the inverse undoes this in reverse order. A child's parent_ and its parent's children_ must
 * always agree, which SetParent and DetachFromParent see to together.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {
namespace {

// With scale 2, rotation 90 and offset (5, 0), the point (1, 0) becomes (2, 0), then (0, 2), then
// (5, 2).
Vec3 Apply(Vec3 p, Vec3 t, float rotationDeg, Vec3 s) {
    float rad = rotationDeg * kDegToRad;
    float c = std::cos(rad);
    float sn = std::sin(rad);
    float x = p.x * s.x;
    float y = p.y * s.y;
    return {t.x + c * x - sn * y, t.y + sn * x + c * y, t.z + p.z * s.z};
}

Vec3 Unapply(Vec3 p, Vec3 t, float rotationDeg, Vec3 s) {
    float rad = -rotationDeg * kDegToRad;
    float c = std::cos(rad);
    float sn = std::sin(rad);
    float x = p.x - t.x;
    float y = p.y - t.y;
    // An axis with scale 0 has lost its coordinate, so 0 is returned instead of dividing by zero.
    auto div = [](float v, float d) { return d == 0 ? 0.0F : v / d; };
    return {div(c * x - sn * y, s.x), div(sn * x + c * y, s.y), div(p.z - t.z, s.z)};
}

}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
    return ParentToWorld(Apply(local, localPosition_, localRotation_, localScale_));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Unapply(WorldToParent(world), localPosition_, localRotation_, localScale_);
}

Vec3 Transform::ParentToWorld(Vec3 p) const {
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::WorldToParent(Vec3 p) const {
    return parent_ ? parent_->InverseTransformPoint(p) : p;
}

void Transform::SetPosition(Vec3 world) {
    localPosition_ = WorldToParent(world);
}

float Transform::rotation() const {
    return localRotation_ + (parent_ ? parent_->rotation() : 0.0F);
}

// Angles simply add up along the parents: for 90 degrees in the world under a parent at 30, 60 is
// stored.
void Transform::SetRotation(float degrees) {
    localRotation_ = degrees - (parent_ ? parent_->rotation() : 0.0F);
}

// A product per axis that ignores rotation, so it is only approximate under a rotated parent with
// uneven scale.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    if (parent_) {
        Vec3 p = parent_->lossyScale();
        s = {s.x * p.x, s.y * p.y, s.z * p.z};
    }
    return s;
}

void Transform::DetachFromParent() {
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A transform placed under itself or a descendant would form a loop, and the walks up the
    // parents would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) {
        return;
    }
    // World values and the scene handle are read while the old parent is still linked, as they can
    // depend on it.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    int scene = gameObject().sceneHandle();
    DetachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // Under a parent of scale 2, world scale 4 is stored as 2; under a parent of scale 0 the
        // world value is stored unchanged.
        auto div = [](float v, float d) { return d == 0 ? v : v / d; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    gameObject().OnParentChanged(scene);
    OnParentChanged();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return *t;
}

// An empty path gives this transform. Among children of the same name the first is taken, with no
// return to the others if the rest of the path fails there.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->name() == head) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

std::size_t Transform::GetSiblingIndex() const {
    if (!parent_) {
        return 0;
    }
    auto& siblings = parent_->children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) -
                                    siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!parent_) {
        return;
    }
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Clamped after the removal: with children a, b, c, moving a to index 1 gives b, a, c, and 2
    // or more puts it last.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() {
    if (parent_) {
        SetSiblingIndex(parent_->children_.size());
    }
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
