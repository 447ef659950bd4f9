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

// Wall-clock milliseconds that each phase of a frame took (the frame log reads them).
struct FramePhaseTimes {
    double events = 0;    // platform events and the clock
    double scenes = 0;    // scene activation
    double starts = 0;
    double physics = 0;
    double updates = 0;
    double routines = 0;  // routines and delayed calls
    double render = 0;
    double removals = 0;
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
    // Times every phase of each frame while on (off by default: the clock reads cost a little).
    void SetMeasurePhases(bool on) { measurePhases_ = on; }
    const FramePhaseTimes& lastPhaseTimes() const { return phaseTimes_; }

    // Objects.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Removes marked objects now (the end of the frame does this; scene changes too).
    void ProcessRemovals();
    // Keeps a root object (and its tree) through scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // Lookups. By name or path ("Canvas/Warnings"): active objects only. By type: active
    // objects only, in tree order.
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
    // Frames that follow the wall clock (a window), rather than frames stepped as fast as the
    // machine allows (headless runs, tests). Work that takes real time, like a network request,
    // goes on beside real-time frames; stepped runs wait for it where it is asked for, so that
    // the same seed plays the same game whatever the network's speed.
    bool realTimeFrames() const { return realTimeFrames_; }
    void SetRealTimeFrames(bool on) { realTimeFrames_ = on; }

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
    // Watching: an object whose placement or layer something depends on (a map area's collider
    // built in world space) reports every change of its own or of an object above it, so that
    // nothing has to look at it while it stays as it is. Watch marks the object and every object
    // above it, for good (call it again after the object moved under a new parent); the reports
    // wait here until taken, each object once.
    void Watch(GameObject* object);
    void NoteWatchedChange(GameObject* object);
    std::vector<Ref<GameObject>> TakeWatchedChanges();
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
    // Takes the content just built for `owner`, an object already in the world that is still
    // switched off (its pending content): the new objects below it join the world and its new
    // components are indexed; nothing wakes until `owner` becomes active.
    void AdoptContent(GameObject* owner, std::vector<std::unique_ptr<GameObject>> objects);
    // Builds the pending content of `object` now, if it has any (its first activation does
    // this; a reference into it from other data too). Throws DataError; the content then
    // stays pending.
    void BuildPendingContent(GameObject* object);
    void OnActiveChanged(GameObject* object);
    void OnComponentAdded(Component* component);
    void OnComponentEnabledChanged(Component* component);
    void LinkParent(GameObject* child, GameObject* parent, int index = -1);
    void Rename(GameObject* object, std::string name);
    // Removes every object of a scene at once (a scene change), except kept ones.
    void UnloadScene(int sceneId);

    int64_t frameCount() const { return time_.frameCount(); }
    bool InFramePhaseUpdate() const { return inUpdate_; }

private:
    friend class GameObject;
    // Builds the pending content of every object that switching `object` on or moving it makes
    // active in the hierarchy, outermost first, before any flag changes.
    void BuildContentSwitchedOn(GameObject* object);
    // A new object joins the world's pool and indexes (no links, no flags, nothing wakes).
    void Admit(std::unique_ptr<GameObject> object, int sceneId);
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
    // Links an object that belongs to no list of children (nor to the roots) under `parent`.
    void Attach(GameObject* child, GameObject* parent, int index);
    void IndexComponent(Component* component);
    void UnindexComponent(Component* component);
    // Puts components in the order a walk of the tree meets them (objects in tree order, then
    // each object's components in order).
    void SortInTreeOrder(std::vector<Component*>& components) const;
    // Whether a walk of the tree meets `a` before `b`.
    bool TreeBefore(const GameObject* a, const GameObject* b) const;
    size_t IndexAmongSiblings(const GameObject* o) const;
    void IndexName(GameObject* object);
    void UnindexName(GameObject* object);
    template <class F>
    void ForEachActive(F&& f) const;

    GameTime time_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<GameObject>> pool_;
    // Every object in the world by name, so that a lookup by name does not walk the world.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> byName_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> updaters_;
    size_t updaterHoles_ = 0;
    std::vector<GameObject*> pendingRemoval_;
    std::vector<Ref<GameObject>> watchedChanges_;
    // Every component in the world by its own type; and, per asked type, which of those types
    // are of it.
    std::unordered_map<std::type_index, std::vector<Component*>> byType_;
    mutable std::unordered_map<std::type_index, std::unordered_map<std::type_index, bool>> derives_;
    std::vector<Component*> pendingComponentRemoval_;
    std::vector<FrameSystem*> systems_;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::shared_ptr<void>> owned_;
    int activeSceneId_ = 0;
    size_t pendingContents_ = 0;  // objects of the world whose content waits for their activation
    int targetFrameRate_ = 60;
    bool realTimeFrames_ = false;
    bool measurePhases_ = false;
    FramePhaseTimes phaseTimes_;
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
    // From the components of each type whose instances are T's, not from a walk of the world:
    // every crash asks for the trains, and the world may hold thousands of cars.
    std::unordered_map<std::type_index, bool>& isT = derives_[std::type_index(typeid(T))];
    std::vector<Component*> found;
    for (const auto& [type, components] : byType_) {
        if (components.empty()) continue;
        auto known = isT.find(type);
        if (known == isT.end()) known = isT.emplace(type, dynamic_cast<T*>(components.front()) != nullptr).first;
        if (!known->second) continue;
        for (Component* c : components)
            if (c->gameObject().activeInHierarchy()) found.push_back(c);
    }
    SortInTreeOrder(found);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(static_cast<T*>(c));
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
