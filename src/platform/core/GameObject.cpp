/*
 * Keeps a tree of scene objects whose local position, angles and scale are the source values,
 * while world placement is composed from the parents on demand and cached. World setters convert
 * into the parent's frame, store local values and end in Touch, which marks the cache stale here
 * and below. Positions go through the matrices, but world angles and scales are plain sums and
 * products along the parents. Changes of activity, name and components are passed to the world
 * only once the object has joined it.
 */
#include "platform/core/GameObject.h"

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace ct {

Affine2D Affine2D::Make(Vec2 p, float rotationDeg, Vec2 s) {
    float r = rotationDeg * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    // Scale first, then rotation, then position: with 90 degrees and scale (2, 1), the point (1,
    // 0) becomes (2, 0), then (0, 2), then p is added.
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
}

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    // A zero scale on either axis has no inverse, so the identity is returned instead of dividing
    // by zero.
    if (det == 0) return {};
    float id = 1.0f / det;
    Affine2D inv{d * id, -b * id, -c * id, a * id, 0, 0};
    // The old translation is sent through the inverted linear part and negated, so that the two
    // offsets cancel.
    inv.tx = -(inv.a * tx + inv.c * ty);
    inv.ty = -(inv.b * tx + inv.d * ty);
    return inv;
}

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    layer_ = layer;
    // The layer is no part of the placement, so the transform version stays as it is.
    if (watched_) world_->NoteWatchedChange(this);
}

void GameObject::Touch() {
    ++transformVersion_;
    MarkPlacementChanged();
    if (watched_) world_->NoteWatchedChange(this);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!inWorld_) return;
    try {
        world_->OnActiveChanged(this);
    } catch (...) {
        activeSelf_ = !active;  // content that could not be built: the object stays as it was
        throw;
    }
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // Read before the link changes, as these getters follow parent_.
    Vec3 worldPos = position();
    float worldRot = rotationZ();
    Vec3 worldScale = lossyScale();
    world_->LinkParent(this, parent);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotationZ(worldRot);
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // World scale 3 under a parent of scale 2 gives 1.5; under a zero scale the world value
        // itself is stored. Local z is kept.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y, localScale_.z};
    }
    // Needed even when the local values stay, because the new parent alone can move the object.
    Touch();
    if (inWorld_) world_->OnActiveChanged(this);
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    // Takes the first matching child at each level and never goes back to try a namesake. An empty
    // path leaves at on this object, which reads as not found.
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : at->children_)
            if (c->name_ == part && !c->removing_) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::SetName(std::string name) {
    if (inWorld_) {
        world_->Rename(this, std::move(name));
    } else {
        name_ = std::move(name);
    }
}

const GameObject::Placement& GameObject::Placed() const {
    if (!placementStale_) return placement_;
    const Affine2D local = Affine2D::Make(localPosition_.xy(), localEuler_.z, {localScale_.x, localScale_.y});
    if (!parent_) {
        placement_ = {local, localEuler_, localScale_, localPosition_.z};
    } else {
        // Composing the parents first means a fresh placement never has a stale one above it,
        // which MarkPlacementChanged relies on to stop early.
        const Placement& p = parent_->Placed();
        placement_.matrix = p.matrix * local;
        placement_.euler = {p.euler.x + localEuler_.x, p.euler.y + localEuler_.y, p.euler.z + localEuler_.z};
        placement_.scale = {p.scale.x * localScale_.x, p.scale.y * localScale_.y, p.scale.z * localScale_.z};
        placement_.z = p.z + localPosition_.z;
    }
    placementStale_ = false;
    return placement_;
}

void GameObject::MarkPlacementChanged() {
    if (placementStale_) return;
    placementStale_ = true;
    for (GameObject* child : children_) child->MarkPlacementChanged();
}

Affine2D GameObject::WorldMatrix() const { return Placed().matrix; }

Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    // Needs only the parent's placement, so the object's own matrix is not composed.
    const Placement& up = parent_->Placed();
    Vec2 p = up.matrix.Apply(localPosition_.xy());
    return {p.x, p.y, up.z + localPosition_.z};
}

void GameObject::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
    } else {
        const Placement& up = parent_->Placed();
        Vec2 p = up.matrix.Inverse().Apply(world.xy());
        localPosition_ = {p.x, p.y, world.z - up.z};
    }
    Touch();
}

// The same sum as the composed placement's, without composing the matrix (and its sine and
// cosine) when only the angle is asked for.
float GameObject::rotationZ() const {
    if (!placementStale_) return placement_.euler.z;
    return parent_ ? parent_->rotationZ() + localEuler_.z : localEuler_.z;
}

void GameObject::SetRotationZ(float worldDeg) {
    localEuler_.z = parent_ ? worldDeg - parent_->rotationZ() : worldDeg;
    Touch();
}

Vec3 GameObject::eulerAngles() const { return Placed().euler; }

void GameObject::SetEulerAngles(Vec3 worldDeg) {
    Vec3 p = parent_ ? parent_->eulerAngles() : Vec3{};
    localEuler_ = {worldDeg.x - p.x, worldDeg.y - p.y, worldDeg.z - p.z};
    Touch();
}

Vec3 GameObject::lossyScale() const { return Placed().scale; }

Vec2 GameObject::up() const { return Vec2{0, 1}.Rotated(rotationZ()); }
Vec2 GameObject::right() const { return Vec2{1, 0}.Rotated(rotationZ()); }

void GameObject::TranslateSelf(Vec2 delta) {
    Vec2 d = delta.Rotated(rotationZ());
    Vec3 p = position();
    SetPosition({p.x + d.x, p.y + d.y, p.z});
}

void GameObject::TranslateWorld(Vec3 delta) { SetPosition(position() + delta); }

Component* GameObject::AddComponentRaw(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before the world is told, so that it can reach the object from the component.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (inWorld_) world_->OnComponentAdded(raw);
    return raw;
}

void GameObject::CollectComponentsInChildren(bool includeInactive, std::vector<Component*>& out) const {
    // activeInHierarchy_ starts as false, so it is ignored until the object joins the world; after
    // that an inactive object hides its whole subtree.
    if (!includeInactive && !activeInHierarchy_ && inWorld_) return;
    for (const auto& c : components_)
        if (!c->removing_) out.push_back(c.get());
    for (GameObject* child : children_) child->CollectComponentsInChildren(includeInactive, out);
}

}  // namespace ct
