#include "platform/core/World.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Log.h"

namespace ct {
namespace {
World* g_current = nullptr;
}

World::World() : routines_(time_) {
    previous_ = g_current;
    g_current = this;
}

World::~World() {
    routines_.Clear();
    // Children go with their roots; delete in reverse creation order so no parent dies first.
    roots_.clear();
    while (!pool_.empty()) pool_.pop_back();
    if (g_current == this) g_current = previous_;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no world is running");
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

void World::RemoveSystem(FrameSystem* system) { std::erase(systems_, system); }

// ---------------------------------------------------------------------------------------------
// The frame.

void World::RunFrame(double unscaledDeltaSeconds) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point mark = measurePhases_ ? Clock::now() : Clock::time_point{};
    auto lap = [&](double& phase) {
        if (!measurePhases_) return;
        const Clock::time_point now = Clock::now();
        phase = std::chrono::duration<double, std::milli>(now - mark).count();
        mark = now;
    };
    // Systems are walked by index: a turn may add one (a scene manager made on first use).
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PlatformEvents(*this);
    time_.Advance(unscaledDeltaSeconds);
    lap(phaseTimes_.events);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->ActivateScenes(*this);
    lap(phaseTimes_.scenes);
    RunStarts();
    lap(phaseTimes_.starts);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Physics(*this, time_.deltaTime());
    lap(phaseTimes_.physics);
    RunUpdates();
    lap(phaseTimes_.updates);
    routines_.RunFrame();
    lap(phaseTimes_.routines);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render(*this);
    lap(phaseTimes_.render);
    ProcessRemovals();
    lap(phaseTimes_.removals);
}

void World::SetFocus(bool focused) {
    if (focused == hasFocus_) return;
    hasFocus_ = focused;
    // Listed first: a component may switch objects on or off while it hears the news.
    std::vector<Component*> listeners;
    ForEachActive([&](GameObject* o) {
        for (const auto& c : o->components()) listeners.push_back(c.get());
    });
    for (Component* c : listeners)
        if (c->isActiveAndEnabled() && !c->removing_) c->OnApplicationFocus(focused);
}

void World::RunStarts() {
    // Components created by a Start run their own Start in the same phase.
    for (int pass = 0; pass < 100 && !pendingStart_.empty(); ++pass) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again when woken
            // One going at the end of this frame never starts: its object may already miss the
            // parts a Start looks for (children being removed are passed over by lookups).
            if (c->removing_ || c->gameObject_->removing_) continue;
            c->started_ = true;
            if (c->hasUpdate_) {
                c->updateSlot_ = updaters_.size();
                updaters_.push_back(c);
            }
            c->Start();
        }
    }
}

void World::RunUpdates() {
    inUpdate_ = true;
    const size_t n = updaters_.size();
    // With thousands of cars the components and their objects lie all over the heap: ask for
    // them a few steps ahead (the component first, its object once the component has come in),
    // so that the walk does not wait on memory at every step.
    constexpr size_t kComponentAhead = 8, kObjectAhead = 4;
    for (size_t i = 0; i < n; ++i) {
        if (i + kComponentAhead < n)
            if (const Component* ahead = updaters_[i + kComponentAhead]) __builtin_prefetch(ahead);
        if (i + kObjectAhead < n)
            if (const Component* ahead = updaters_[i + kObjectAhead]) __builtin_prefetch(&ahead->gameObject_->activeInHierarchy_);
        Component* c = updaters_[i];
        if (c && c->enabled_ && c->gameObject_->activeInHierarchy_) c->Update();
    }
    inUpdate_ = false;
}

// ---------------------------------------------------------------------------------------------
// Objects and lifecycle.

std::unique_ptr<GameObject> World::NewDetachedObject(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    std::vector<std::unique_ptr<GameObject>> one;
    one.push_back(NewDetachedObject(std::move(name)));
    GameObject* o = one.back().get();
    AdoptTrees(std::move(one), {o}, parent);
    return o;
}

void World::Watch(GameObject* object) {
    // All the way up, every time: a watched object may have been moved under new parents.
    for (GameObject* o = object; o; o = o->parent_) o->watched_ = true;
}

void World::NoteWatchedChange(GameObject* object) {
    if (object->changeNoted_) return;
    object->changeNoted_ = true;
    watchedChanges_.emplace_back(object);
}

std::vector<Ref<GameObject>> World::TakeWatchedChanges() {
    std::vector<Ref<GameObject>> taken;
    taken.swap(watchedChanges_);
    for (const Ref<GameObject>& o : taken)
        if (o) o->changeNoted_ = false;
    return taken;
}

void World::IndexComponent(Component* c) {
    if (c->typeSlot_ != SIZE_MAX) return;
    std::vector<Component*>& same = byType_[std::type_index(typeid(*c))];
    c->typeSlot_ = same.size();
    same.push_back(c);
}

void World::UnindexComponent(Component* c) {
    if (c->typeSlot_ == SIZE_MAX) return;
    std::vector<Component*>& same = byType_[std::type_index(typeid(*c))];
    const size_t slot = c->typeSlot_;
    c->typeSlot_ = SIZE_MAX;
    if (slot >= same.size() || same[slot] != c) return;
    same[slot] = same.back();
    same[slot]->typeSlot_ = slot;
    same.pop_back();
}

size_t World::IndexAmongSiblings(const GameObject* o) const {
    // Kept from the last time it was asked; a removal before it in the list moves it, and
    // then it is looked for once.
    const std::vector<GameObject*>& siblings = o->parent_ ? o->parent_->children_ : roots_;
    if (o->siblingIndex_ < siblings.size() && siblings[o->siblingIndex_] == o) return o->siblingIndex_;
    o->siblingIndex_ = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), o) - siblings.begin());
    return o->siblingIndex_;
}

bool World::TreeBefore(const GameObject* a, const GameObject* b) const {
    if (a == b) return false;
    auto depth = [](const GameObject* o) {
        int d = 0;
        for (; o->parent_; o = o->parent_) ++d;
        return d;
    };
    int da = depth(a), db = depth(b);
    // Up to the same depth; an ancestor comes before everything below it.
    for (; da > db; --da)
        if ((a = a->parent_) == b) return false;
    for (; db > da; --db)
        if ((b = b->parent_) == a) return true;
    while (a->parent_ != b->parent_) {
        a = a->parent_;
        b = b->parent_;
    }
    return IndexAmongSiblings(a) < IndexAmongSiblings(b);
}

void World::SortInTreeOrder(std::vector<Component*>& components) const {
    if (components.size() < 2) return;
    auto indexInObject = [](const Component* c) {
        const auto& list = c->gameObject_->components_;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == c) return i;
        return list.size();
    };
    std::sort(components.begin(), components.end(), [&](const Component* a, const Component* b) {
        if (a->gameObject_ != b->gameObject_) return TreeBefore(a->gameObject_, b->gameObject_);
        return indexInObject(a) < indexInObject(b);
    });
}

void World::IndexName(GameObject* object) {
    std::vector<GameObject*>& same = byName_[object->name_];
    object->nameSlot_ = same.size();
    same.push_back(object);
}

void World::UnindexName(GameObject* object) {
    auto it = byName_.find(object->name_);
    if (it == byName_.end()) return;
    std::vector<GameObject*>& same = it->second;
    const size_t slot = object->nameSlot_;
    if (slot >= same.size() || same[slot] != object) return;
    same[slot] = same.back();
    same[slot]->nameSlot_ = slot;
    same.pop_back();
    if (same.empty()) byName_.erase(it);
}

void World::Rename(GameObject* object, std::string name) {
    UnindexName(object);
    object->name_ = std::move(name);
    IndexName(object);
}

void World::LinkParent(GameObject* child, GameObject* parent, int index) {
    if (child->parent_) {
        std::erase(child->parent_->children_, child);
    } else if (child->inWorld_) {
        std::erase(roots_, child);
    }
    Attach(child, parent, index);
}

void World::Attach(GameObject* child, GameObject* parent, int index) {
    // Its world placement now composes with another parent's.
    child->MarkPlacementChanged();
    child->parent_ = parent;
    std::vector<GameObject*>& list = parent ? parent->children_ : roots_;
    if (parent || child->inWorld_) {
        if (index < 0 || static_cast<size_t>(index) > list.size())
            list.push_back(child);
        else
            list.insert(list.begin() + index, child);
    }
    if (parent) {
        std::vector<GameObject*> stack{child};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->sceneId_ = parent->sceneId_;
            for (GameObject* c : o->children_) stack.push_back(c);
        }
    }
}

void World::Admit(std::unique_ptr<GameObject> o, int sceneId) {
    o->inWorld_ = true;
    o->sceneId_ = sceneId;
    o->poolIndex_ = pool_.size();
    IndexName(o.get());
    for (auto& c : o->components_) IndexComponent(c.get());
    if (o->pendingContent_) ++pendingContents_;
    pool_.push_back(std::move(o));
}

void World::AdoptTrees(std::vector<std::unique_ptr<GameObject>> objects, const std::vector<GameObject*>& roots,
                       GameObject* parent) {
    for (auto& o : objects) Admit(std::move(o), parent ? parent->sceneId_ : activeSceneId_);
    // Join: links and active flags, no component runs yet.
    std::vector<GameObject*> order;
    for (GameObject* root : roots) {
        root->parent_ = nullptr;
        Attach(root, parent, -1);  // new to the world: nowhere to unlink it from
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
            order.push_back(o);
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
        }
    }
    // Wake, in tree order. An Awake may switch objects on or off; the flags are re-read.
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    for (auto& o : refs) {
        if (!o || !o->activeInHierarchy_) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& c : comps)
            if (c && o && o->activeInHierarchy_) Wake(c.get());
    }
}

void World::AdoptContent(GameObject* owner, std::vector<std::unique_ptr<GameObject>> objects) {
    for (auto& c : owner->components_) IndexComponent(c.get());  // the ones it had are indexed already
    for (auto& o : objects) {
        o->activeInHierarchy_ = false;
        Admit(std::move(o), owner->sceneId_);
    }
}

void World::BuildPendingContent(GameObject* object) {
    if (!object->pendingContent_) return;
    std::unique_ptr<PendingContent> content = std::move(object->pendingContent_);
    if (object->inWorld_) --pendingContents_;
    try {
        content->Build(*object);
    } catch (...) {
        object->pendingContent_ = std::move(content);
        if (object->inWorld_) ++pendingContents_;
        throw;
    }
}

void World::BuildContentSwitchedOn(GameObject* o) {
    if (pendingContents_ == 0) return;
    struct Step {
        GameObject* object;
        bool aboveActive;
    };
    std::vector<Step> stack{{o, !o->parent_ || o->parent_->activeInHierarchy_}};
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        GameObject* x = step.object;
        const bool on = x->inWorld_ && x->activeSelf_ && step.aboveActive;
        if (!on || (x->activeInHierarchy_ && x != o)) continue;  // stays off, or nothing changes below
        BuildPendingContent(x);
        for (GameObject* child : x->children_) stack.push_back({child, true});
    }
}

void World::OnActiveChanged(GameObject* o) {
    // Content that waits for this activation is built first, while every flag is as it was: a
    // fault in it changes nothing.
    BuildContentSwitchedOn(o);
    // First every flag of the branch, then the components: an Awake in a map that was just
    // switched on must already find the map's children by name.
    std::vector<Ref<GameObject>> woken, slept;
    std::vector<GameObject*> stack{o};
    while (!stack.empty()) {
        GameObject* x = stack.back();
        stack.pop_back();
        bool should = x->inWorld_ && x->activeSelf_ && (!x->parent_ || x->parent_->activeInHierarchy_);
        if (should != x->activeInHierarchy_) {
            x->activeInHierarchy_ = should;
            (should ? woken : slept).emplace_back(x);
        } else if (x != o) {
            continue;  // nothing changes below an unchanged object
        }
        for (auto it = x->children_.rbegin(); it != x->children_.rend(); ++it) stack.push_back(*it);
    }
    for (auto& x : slept) {
        if (!x) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : x->components_) comps.emplace_back(c.get());
        for (auto& c : comps)
            if (c && x && !x->activeInHierarchy_) Sleep(c.get());
    }
    for (auto& x : woken) {
        if (!x) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : x->components_) comps.emplace_back(c.get());
        for (auto& c : comps)
            if (c && x && x->activeInHierarchy_) Wake(c.get());
    }
}

void World::Wake(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (c->enabled_ && !c->enabledCalled_ && c->gameObject_->activeInHierarchy_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
    if (c->enabled_) QueueStart(c);
}

void World::Sleep(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    routines_.StopAll(c);
}

void World::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStart_.push_back(c);
}

void World::OnComponentAdded(Component* c) {
    IndexComponent(c);
    if (c->gameObject_->activeInHierarchy_) Wake(c);
}

void World::OnComponentEnabledChanged(Component* c) {
    if (!c->gameObject_->activeInHierarchy_) return;
    if (c->enabled_) {
        Wake(c);
    } else if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();  // its routines keep running
    }
}

void World::DontDestroyOnLoad(GameObject* object) {
    GameObject* root = object->Root();
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->sceneId_ = -1;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
}

// ---------------------------------------------------------------------------------------------
// Removal: marked now, taken at the end of the frame.

void World::Destroy(GameObject* object) {
    if (!object || !object->IsAlive() || object->removing_ || !object->inWorld_) return;
    MarkRemoving(object);
    pendingRemoval_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->removing_) return;
    component->removing_ = true;
    pendingComponentRemoval_.push_back(component);
}

void World::MarkRemoving(GameObject* object) {
    object->removing_ = true;
    for (GameObject* c : object->children_) MarkRemoving(c);
}

void World::ProcessRemovals() {
    for (int pass = 0; pass < 100 && (!pendingRemoval_.empty() || !pendingComponentRemoval_.empty()); ++pass) {
        std::vector<Ref<Component>> comps(pendingComponentRemoval_.begin(), pendingComponentRemoval_.end());
        pendingComponentRemoval_.clear();
        for (auto& c : comps)
            if (c) FinalizeComponent(c.get());
        std::vector<Ref<GameObject>> objs(pendingRemoval_.begin(), pendingRemoval_.end());
        pendingRemoval_.clear();
        for (auto& o : objs)
            if (o) FinalizeObject(o.get());
    }
}

void World::FinalizeComponent(Component* c) {
    GameObject* o = c->gameObject_;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    c->OnDestroy();
    routines_.StopAll(c);
    routines_.CancelInvokes(c);
    if (c->updateSlot_ != SIZE_MAX) {
        updaters_[c->updateSlot_] = nullptr;
        ++updaterHoles_;
    }
    std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
    UnindexComponent(c);
    c->Invalidate();
    auto& list = o->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::FinalizeObject(GameObject* object) {
    // Switch the tree off first: OnDisable ends physics contacts with leave reports while
    // every object of the tree still exists.
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        tree.push_back(o);
        o->removing_ = true;
        if (o->pendingContent_) {
            o->pendingContent_.reset();  // never built
            --pendingContents_;
        }
        for (GameObject* c : o->children_) stack.push_back(c);
    }
    for (GameObject* o : tree) {
        if (!o->IsAlive()) continue;
        bool wasActive = o->activeInHierarchy_;
        o->activeInHierarchy_ = false;
        if (wasActive)
            for (auto& c : o->components_) Sleep(c.get());
    }
    for (GameObject* o : tree)
        if (o->IsAlive())
            for (auto& c : o->components_) {
                c->OnDestroy();
                routines_.StopAll(c.get());
                routines_.CancelInvokes(c.get());
            }
    if (!object->IsAlive()) return;
    // Unlink the tree and drop it, children before parents.
    if (object->parent_)
        std::erase(object->parent_->children_, object);
    else
        std::erase(roots_, object);
    object->parent_ = nullptr;
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_) {
            if (c->updateSlot_ != SIZE_MAX) {
                updaters_[c->updateSlot_] = nullptr;
                ++updaterHoles_;
            }
            std::replace(pendingStart_.begin(), pendingStart_.end(), c.get(), static_cast<Component*>(nullptr));
            UnindexComponent(c.get());
            c->Invalidate();
        }
        o->Invalidate();
        UnindexName(o);
        size_t idx = o->poolIndex_;
        std::unique_ptr<GameObject> owned = std::move(pool_[idx]);
        if (idx + 1 != pool_.size()) {
            pool_[idx] = std::move(pool_.back());
            pool_[idx]->poolIndex_ = idx;
        }
        pool_.pop_back();
        owned.reset();
    }
    if (updaterHoles_ > 256 && updaterHoles_ * 2 > updaters_.size() && !inUpdate_) {
        size_t w = 0;
        for (Component* c : updaters_)
            if (c) {
                c->updateSlot_ = w;
                updaters_[w++] = c;
            }
        updaters_.resize(w);
        updaterHoles_ = 0;
    }
}

void World::UnloadScene(int sceneId) {
    std::vector<Ref<GameObject>> doomed;
    for (GameObject* r : roots_)
        if (r->sceneId_ == sceneId) doomed.emplace_back(r);
    for (auto& r : doomed)
        if (r) {
            MarkRemoving(r.get());
            FinalizeObject(r.get());
        }
    ProcessRemovals();
}

// ---------------------------------------------------------------------------------------------
// Lookups.

void World::FindByPathFrom(const std::vector<GameObject*>& level, std::string_view path, GameObject*& out) const {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    for (GameObject* o : level) {
        if (!o->activeInHierarchy_ || o->name_ != part) continue;
        if (slash == std::string_view::npos) {
            out = o;
            return;
        }
        FindByPathFrom(o->children_, path.substr(slash + 1), out);
        if (out) return;
    }
}

GameObject* World::Find(std::string_view nameOrPath) const {
    GameObject* out = nullptr;
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    if (nameOrPath.find('/') == std::string_view::npos) {
        // The active object of that name that comes first in the tree (the one a walk of the
        // tree would meet first), chosen among the index's few of that name: a name many objects
        // share (every car's "body") costs those objects, not a walk of the whole world.
        auto it = byName_.find(nameOrPath);
        if (it == byName_.end()) return nullptr;
        for (GameObject* o : it->second) {
            if (!o->activeInHierarchy_) continue;
            if (!out || TreeBefore(o, out)) out = o;
        }
        return out;
    }
    FindByPathFrom(roots_, nameOrPath, out);
    if (out) return out;
    // A path may also start below the roots ("Top_Panel/penaltybox").
    std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
    std::string_view rest = nameOrPath.substr(nameOrPath.find('/') + 1);
    ForEachActive([&](GameObject* o) {
        if (out || o->name_ != first) return;
        GameObject* found = nullptr;
        FindByPathFrom(o->children_, rest, found);
        out = found;
    });
    return out;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* out = nullptr;
    ForEachActive([&](GameObject* o) {
        if (!out && o->tag_ == tag) out = o;
    });
    return out;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachActive([&](GameObject* o) {
        if (o->tag_ == tag) out.push_back(o);
    });
    return out;
}

GameObject* Find(std::string_view nameOrPath) { return World::Current().Find(nameOrPath); }
void Destroy(GameObject* object) { World::Current().Destroy(object); }
void Destroy(Component* component) { World::Current().Destroy(component); }

}  // namespace ct
