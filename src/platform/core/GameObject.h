#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a parent with ordered children, a
// 2D transform (position with z, rotation in degrees about z and y, scale) and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace ct {

class Component;
class GameObject;
class World;

// What an object still has to be made of: the scene builder leaves an inactive template instance
// of a scene as its bare object (name, place in the tree, placement) and builds its components
// and children the first time it becomes active in the hierarchy, so that a level scene does not
// build the maps of every other level.
class PendingContent {
public:
    virtual ~PendingContent() = default;
    // Builds the content below `object`, which joins the world still switched off. Throws
    // DataError for broken data; then the object is left as it was.
    virtual void Build(GameObject& object) = 0;
};

// Parent-relative placement composed parent by parent into world placement.
struct Affine2D {
    // | a c tx |
    // | b d ty |
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2D Inverse() const;
    static Affine2D Make(Vec2 position, float rotationDeg, Vec2 scale);
};

class GameObject : public Trackable {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    // Active flags: activeSelf is this object's own flag, activeInHierarchy also needs every
    // ancestor active. Activation wakes components (Awake on first activation, OnEnable).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // True while its content waits for its first activation (see PendingContent).
    bool HasPendingContent() const { return pendingContent_ != nullptr; }

    // Marked by Destroy; the object is still there until the end of the frame.
    bool IsBeingRemoved() const { return removing_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int SiblingIndex() const;
    // Keeps the world placement when worldPositionStays, else keeps the local values.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    // A child lookup by name or path ("reward_slots/money"); sees inactive children too.
    GameObject* FindChild(std::string_view path) const;
    // "Canvas/Top_Panel" style path from the scene root, for messages.
    std::string Path() const;
    GameObject* Root();

    // Transform, local.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; Touch(); }
    float localRotationZ() const { return localEuler_.z; }
    void SetLocalRotationZ(float deg) { localEuler_.z = deg; Touch(); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }

    // Transform, world.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotationZ() const;           // world rotation about z, degrees (not normalised)
    void SetRotationZ(float worldDeg);
    Vec3 eulerAngles() const;          // world x/y/z angles (x and y summed parent by parent)
    void SetEulerAngles(Vec3 worldDeg);
    Vec3 lossyScale() const;
    Vec2 up() const;                   // the local +y axis in world space (the car's heading)
    Vec2 right() const;
    Affine2D WorldMatrix() const;
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
    // Moves by a vector given in this object's own rotated frame (scale not applied).
    void TranslateSelf(Vec2 delta);
    void TranslateWorld(Vec3 delta);
    // Bumped on every transform change of this object (physics copies changed transforms).
    uint64_t transformVersion() const { return transformVersion_; }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* AddComponentRaw(std::unique_ptr<Component> component);

    World& world() const { return *world_; }
    int sceneId() const { return sceneId_; }

private:
    friend class World;
    friend class SceneBuilder;
    friend class Component;
    GameObject(World* world, std::string name);
    // The world placement, composed parent by parent when something above changed and kept
    // until the next change: reading it costs nothing on a still object.
    struct Placement {
        Affine2D matrix;
        Vec3 euler;       // world angles, summed parent by parent
        Vec3 scale;       // lossy scale
        float z = 0;      // world z of the position
    };
    const Placement& Placed() const;
    // This object and everything below it must compose their placement again. An object
    // already marked has everything below it marked too, so the walk stops there.
    void MarkPlacementChanged();
    // A change of placement: the version goes up, kept placements below go stale, and a
    // watched object reports it to the world.
    void Touch();
    void CollectComponentsInChildren(bool includeInactive, std::vector<Component*>& out) const;

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;      // false while a template or scene is still being built
    bool removing_ = false;
    int sceneId_ = 0;           // the scene it belongs to; -1 = kept across scene loads
    size_t poolIndex_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    uint64_t transformVersion_ = 0;
    mutable Placement placement_;
    mutable bool placementStale_ = true;
    bool watched_ = false;      // reports changes of placement and layer (World::Watch)
    bool changeNoted_ = false;  // reported since the last World::TakeWatchedChanges
    size_t nameSlot_ = 0;       // index among the world's objects of the same name
    mutable size_t siblingIndex_ = 0;  // its place among its siblings when last asked
    std::vector<std::unique_ptr<Component>> components_;
    std::unique_ptr<PendingContent> pendingContent_;
};

}  // namespace ct

// Template members are in GameObject.inl, included by Component.h.
