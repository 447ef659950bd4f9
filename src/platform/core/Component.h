#pragma once
// Components: behaviour attached to a scene object. The engine drives the lifecycle:
// Awake (once, when the object is first active in the hierarchy), OnEnable/OnDisable,
// Start (once, before the first frame step), Update (the frame step, for enabled components
// of active objects) and OnDestroy (at the end-of-frame removal).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace ct {

class Collider;
struct Collision;

class Component : public Trackable {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    // The registered type name ("CarController"); empty for unregistered types.
    const std::string& typeName() const { return *typeName_; }

    bool enabled() const { return enabled_; }
    // Switching a component off stops its frame step and calls OnDisable; its routines go on.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }
    bool started() const { return started_; }

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    // The player turned away from the game (false: the window lost the focus, was minimised
    // or hidden) or came back to it (true). Told to the enabled components of active objects.
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }

    // Physics reports, dispatched after the physics step to the components of the collider's
    // object and of its body's object. `other` is the collider that met one of ours.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

    // Routines. The first step runs inside StartRoutine. Nothing starts on an inactive object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    int runningRoutineCount() const { return static_cast<int>(routines_.size()); }

    // A delayed call on the game clock ("schedule LoadAd for 2 s later").
    void Invoke(std::function<void()> call, double delaySeconds);
    void CancelInvokes();

    template <class T>
    T* GetComponent() const { return gameObject_->GetComponent<T>(); }

protected:
    Component() = default;

private:
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;
    friend class ComponentRegistry;
    friend class SceneBuilder;

    GameObject* gameObject_ = nullptr;
    const std::string* typeName_ = &kNoName;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;   // OnEnable ran and OnDisable has not yet
    bool hasUpdate_ = true;        // false when the type does not override Update
    bool removing_ = false;
    size_t updateSlot_ = SIZE_MAX;
    size_t typeSlot_ = SIZE_MAX;   // index among the world's components of its own type
    std::vector<RoutineState*> routines_;

    static const std::string kNoName;
};

// True when T overrides Update (so the engine need not call it every frame).
template <class T>
constexpr bool OverridesUpdate() {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
}

}  // namespace ct

#include "platform/core/GameObject.inl"
