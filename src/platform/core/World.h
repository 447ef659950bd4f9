#pragma once
// The world: every scene object of the running game, the clock, the lifecycle queues, the
// routines and delayed calls, and the frame itself (RunFrame, in the engine's frame order).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/core/RoutineScheduler.h"

namespace ct {

// A part of the engine that takes its turn in the frame (input, physics, drawing).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void PlatformEvents(World&) {}
    // A finished scene load replaces the scene here (the scene manager's turn).
    virtual void ActivateScenes(World&) {}
    virtual void Physics(World&, double deltaTime) { (void)deltaTime; }
    virtual void Render(World&) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that game code talks to (the most recently constructed one still alive).
    static World& Current();
    static bool HasCurrent();

    // One frame, in the engine's order: platform events → time → pending scene activation →
    // Start of new components → physics steps and their events → frame steps → routines and
    // delayed calls → render → removals.
    void RunFrame(double unscaledDeltaSeconds);

    // Objects.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Removes marked objects now (the end of the frame does this; scene changes too).
    void ProcessRemovals();
    // Keeps a root object (and its tree) through scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // Lookups. By name or path ("Canvas/Warnings"): active objects only.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    template <class T>
    T* FindObjectOfType() const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectCount() const { return pool_.size(); }

    // Time and scheduling.
    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Systems and services.
    void AddSystem(FrameSystem* system) { systems_.push_back(system); }
    void RemoveSystem(FrameSystem* system);
    template <class T>
    void SetService(T* service) { services_[typeid(T)] = service; }
    template <class T>
    T* Service() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // A service the world owns: made on first request, removed after the world's objects.
    template <class T>
    T& OwnedService() {
        if (T* existing = Service<T>()) return *existing;
        auto made = std::make_shared<T>(*this);
        owned_.push_back(made);
        SetService<T>(made.get());
        return *made;
    }
    // Whether the player has the game in front of them (the window is shown and focused). The
    // window's events change it; a change is told to every component (OnApplicationFocus).
    bool hasFocus() const { return hasFocus_; }
    void SetFocus(bool focused);

    int activeSceneId() const { return activeSceneId_; }
    void SetActiveSceneId(int id) { activeSceneId_ = id; }

    // Lifecycle plumbing used by GameObject, Component and the scene builder.
    // Takes built trees into the world under `parent`: all objects join first, then every
    // active one wakes, so Awake can already find the whole scene.
    void AdoptTrees(std::vector<std::unique_ptr<GameObject>> objects, const std::vector<GameObject*>& roots,
                    GameObject* parent);
    std::unique_ptr<GameObject> NewDetachedObject(std::string name);
    void OnActiveChanged(GameObject* object);
    void OnComponentAdded(Component* component);
    void OnComponentEnabledChanged(Component* component);
    void LinkParent(GameObject* child, GameObject* parent, int index = -1);
    // Removes every object of a scene at once (a scene change), except kept ones.
    void UnloadScene(int sceneId);

    int64_t frameCount() const { return time_.frameCount(); }
    bool InFramePhaseUpdate() const { return inUpdate_; }

private:
    friend class GameObject;
    void WakeTree(GameObject* object);
    void SleepTree(GameObject* object);
    void Wake(Component* c);
    void Sleep(Component* c);
    void QueueStart(Component* c);
    void RunStarts();
    void RunUpdates();
    void MarkRemoving(GameObject* object);
    void FinalizeObject(GameObject* object);
    void FinalizeComponent(Component* component);
    void FindByPathFrom(const std::vector<GameObject*>& level, std::string_view path, GameObject*& out) const;
    void FindByName(const std::vector<GameObject*>& level, std::string_view name, GameObject*& out) const;
    template <class F>
    void ForEachActive(F&& f) const;

    GameTime time_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<GameObject>> pool_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> updaters_;
    size_t updaterHoles_ = 0;
    std::vector<GameObject*> pendingRemoval_;
    std::vector<Component*> pendingComponentRemoval_;
    std::vector<FrameSystem*> systems_;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::shared_ptr<void>> owned_;
    int activeSceneId_ = 0;
    int targetFrameRate_ = 60;
    bool inUpdate_ = false;
    bool hasFocus_ = true;
    World* previous_ = nullptr;
};

template <class F>
void World::ForEachActive(F&& f) const {
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        f(o);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    ForEachActive([&](GameObject* o) {
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    });
    return out;
}

template <class T>
T* World::FindObjectOfType() const {
    T* found = nullptr;
    ForEachActive([&](GameObject* o) {
        if (found) return;
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get())) { found = t; return; }
    });
    return found;
}

// Shorthands for game code; they act on World::Current().
GameObject* Find(std::string_view nameOrPath);
void Destroy(GameObject* object);
void Destroy(Component* component);
inline void Destroy(const Ref<GameObject>& object) { Destroy(object.get()); }
template <class T>
std::vector<T*> FindObjectsOfType() { return World::Current().FindObjectsOfType<T>(); }
template <class T>
T* FindObjectOfType() { return World::Current().FindObjectOfType<T>(); }

}  // namespace ct
