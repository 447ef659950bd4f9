#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace ct {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Below this half extent a box has no area and Box2D cannot give it mass: no fixture then.
constexpr float kMinHalfExtent = 1e-4f;

// Box2D asserts on places and sizes that are not finite, and far beyond any map floats are
// too coarse for its arithmetic (a short ray there has no length). Such values never reach it:
// a body stays where it was while its object is somewhere no body can be.
constexpr float kLargestPlace = 1e6f;
bool Sound(float v) { return std::isfinite(v) && std::abs(v) <= kLargestPlace; }
bool Sound(Vec2 v) { return Sound(v.x) && Sound(v.y); }
float SoundDamping(float d) { return std::isfinite(d) && d > 0 ? d : 0.0f; }

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

bool InMask(int layerMask, int layer) { return layer >= 0 && layer < 31 && ((layerMask >> layer) & 1) != 0; }

// Records in the order they were registered (their ids rise), so that every walk over them
// repeats exactly; one that goes leaves a hole, and the holes are closed before a step once
// they are many. A record marked quiet is passed over by the walks that look for changes, and
// those walks do not even pass by it: they go through a list of the slots that are not quiet
// (thousands of map areas lie on the ground, a few dozen cars move).
template <class Rec>
struct Registry {
    struct Entry {
        std::unique_ptr<Rec> rec;
        bool quiet = false;
        bool listed = false;  // its slot is in `awake` (maybe gone quiet or removed since)
    };
    std::vector<Entry> list;
    size_t holes = 0;
    // Slots of the records that are not quiet, rising; entries that went quiet or were removed
    // stay until the list is made again (`stale` counts them), a slot woken that is not in it
    // has the list made again before the next walk.
    std::vector<size_t> awake;
    size_t stale = 0;
    bool remake = false;

    Rec* Add(std::unique_ptr<Rec> rec) {
        rec->slot = list.size();
        list.push_back({std::move(rec), false, true});
        awake.push_back(list.size() - 1);
        return list.back().rec.get();
    }
    void Remove(Rec* rec) {
        Entry& e = list[rec->slot];
        if (e.listed && !e.quiet) ++stale;
        e = {};
        ++holes;
    }
    void SetQuiet(const Rec& rec, bool quiet) {
        Entry& e = list[rec.slot];
        if (e.quiet == quiet) return;
        e.quiet = quiet;
        if (quiet && e.listed) ++stale;
        if (!quiet && e.listed) --stale;
        if (!quiet && !e.listed) remake = true;
    }
    void Compact() {
        if (holes < 64 || holes * 2 < list.size()) return;
        size_t kept = 0;
        for (Entry& e : list)
            if (e.rec) {
                e.rec->slot = kept;
                list[kept++] = std::move(e);
            }
        list.resize(kept);
        holes = 0;
        remake = true;
    }
    template <class F>
    void ForEach(F&& f) {
        for (Entry& e : list)
            if (e.rec) f(*e.rec);
    }
    template <class F>
    void ForEachAwake(F&& f) {
        if (remake || (stale > 32 && stale * 2 > awake.size())) MakeAwakeList();
        for (size_t slot : awake) {
            Entry& e = list[slot];
            if (!e.quiet && e.rec) f(*e.rec);
        }
    }
    void MakeAwakeList() {
        awake.clear();
        for (size_t slot = 0; slot < list.size(); ++slot) {
            Entry& e = list[slot];
            e.listed = e.rec && !e.quiet;
            if (e.listed) awake.push_back(slot);
        }
        stale = 0;
        remake = false;
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    // A Box2D body and the scene object whose world placement it follows.
    struct BodyRec {
        uint64_t id = 0;
        size_t slot = 0;  // in the registry
        Rigidbody* rb = nullptr;     // nullptr: the static body of a lone collider
        GameObject* object = nullptr;
        b2Body* body = nullptr;
        // What body and object agreed on last (written by us in either direction), so a change
        // on one side is copied once and never fought over.
        Vec2 objectPos;
        float objectDeg = 0;
        b2Vec2 bodyPos{0, 0};
        float bodyAngle = 0;
        bool movedIn = false;  // its object moved it before this step
        std::vector<Collider*> colliders;
    };
    struct ColliderRec {
        uint64_t id = 0;
        size_t slot = 0;  // in the registry
        Collider* collider = nullptr;
        b2Fixture* fixture = nullptr;
        BodyRec* body = nullptr;              // the body the fixture is on (maybe the ground)
        uint64_t chainVersion = 0;            // transform versions between collider and body
        int layer = 0;
        bool pending = false;
    };
    struct PairKey {
        uint64_t lo = 0, hi = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Touch {
        PairKey key;
        Collider* a = nullptr;  // the collider with the lower id
        Collider* b = nullptr;
        bool trigger = false;
        b2Contact* contact = nullptr;  // valid only while the new set is being built
    };

    explicit Impl(World& w) : world(w), box2d(b2Vec2(0, 0)) {}

    World& world;
    b2World box2d;
    double accumulator = 0;
    int steps = 0;
    bool stepping = false;
    uint64_t nextId = 1;
    Registry<ColliderRec> colliders;
    std::unordered_map<const Collider*, ColliderRec*> colliderOf;
    Registry<BodyRec> bodies;
    std::unordered_map<const Rigidbody*, BodyRec*> bodyOf;
    std::vector<Collider*> dirty;
    std::vector<Rigidbody*> newBodies;
    std::vector<Touch> touching;  // sorted by key
    std::vector<Touch> touchingNext;  // the list the next step fills
    // Requests made while Box2D is inside its step (it aborts on world changes there).
    enum class Op { AddCollider, RemoveCollider, AddBody, RemoveBody, Dirty };
    std::vector<std::pair<Op, void*>> deferred;
    // The one static body of every collider with no Rigidbody above it (the map's areas): it
    // stays at the origin and their fixtures sit on it in world space, so that standing areas
    // cost a step nothing. Their objects are watched: a move or a layer change rebuilds the
    // fixture.
    BodyRec ground;
    // Colliders unregistered while reports go out: their leave reports still reach the other side.
    std::vector<const Collider*> retired;
    int dispatching = 0;

    ColliderRec* Rec(const Collider* c) {
        auto it = colliderOf.find(c);
        return it == colliderOf.end() ? nullptr : it->second;
    }
    BodyRec* Rec(const Rigidbody* b) {
        auto it = bodyOf.find(b);
        return it == bodyOf.end() ? nullptr : it->second;
    }
    bool Known(const Collider* c) {
        return Rec(c) || std::find(retired.begin(), retired.end(), c) != retired.end();
    }

    // --- bodies and fixtures -------------------------------------------------------------

    void CreateBody(BodyRec& rec, b2BodyType type) {
        b2BodyDef def;
        def.type = type;
        // The ground body has no object: it lies at the origin.
        const Vec2 p = rec.object ? rec.object->position().xy() : Vec2{};
        const float deg = rec.object ? rec.object->rotationZ() : 0.0f;
        const bool sound = Sound(p) && Sound(deg);
        rec.objectPos = sound ? p : Vec2{};
        rec.objectDeg = sound ? deg : 0.0f;
        def.position = ToB2(rec.objectPos);
        def.angle = rec.objectDeg * kDeg2Rad;
        // Box2D never puts a body to sleep on its own (that would stop a slow drift and change
        // where a shoved car ends): the step puts to rest only bodies that stand exactly still
        // (RestStillBodies) and wakes them whenever one of their contacts may change.
        def.allowSleep = false;
        def.awake = true;
        if (rec.rb) {
            def.linearDamping = SoundDamping(rec.rb->linearDamping);
            def.angularDamping = SoundDamping(rec.rb->angularDamping);
            def.gravityScale = rec.rb->gravityScale;
            def.fixedRotation = rec.rb->freezeRotation;
        }
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
        rec.body = box2d.CreateBody(&def);
        rec.bodyPos = rec.body->GetPosition();
        rec.bodyAngle = rec.body->GetAngle();
    }

    static b2BodyType TypeOf(const Rigidbody& rb) {
        switch (rb.bodyType) {
            case BodyType::Kinematic: return b2_kinematicBody;
            case BodyType::Static: return b2_staticBody;
            case BodyType::Dynamic: break;
        }
        return b2_dynamicBody;
    }

    // The registered, switched-on body nearest above the collider (its own object first).
    BodyRec* NearestBody(const Collider& c) {
        for (const GameObject* o = &c.gameObject(); o; o = o->parent())
            for (Rigidbody* rb : o->GetComponents<Rigidbody>())
                if (BodyRec* r = Rec(rb); r && r->body && rb->isActiveAndEnabled()) return r;
        return nullptr;
    }

    static uint64_t ChainVersion(const GameObject* from, const GameObject* bodyObject) {
        uint64_t sum = 0;
        for (const GameObject* o = from; o && o != bodyObject; o = o->parent()) sum += o->transformVersion();
        return sum;
    }

    void DropFixture(ColliderRec& rec) {
        if (rec.fixture && rec.body && rec.body->body) {
            rec.body->body->DestroyFixture(rec.fixture);
            // The ground holds thousands of colliders and does not need to know them.
            if (rec.body != &ground) std::erase(rec.body->colliders, rec.collider);
        }
        rec.fixture = nullptr;
        rec.collider->fixtureHandle = nullptr;
        rec.collider->attachedBody = nullptr;
        rec.body = nullptr;
        colliders.SetQuiet(rec, false);
    }

    BodyRec& Ground() {
        if (!ground.body) CreateBody(ground, b2_staticBody);
        return ground;
    }

    void ApplyMass(BodyRec& rec) {
        if (!rec.rb || !rec.body || rec.body->GetType() != b2_dynamicBody || !(rec.rb->mass > 0)) return;
        b2MassData md;
        rec.body->GetMassData(&md);
        if (!(md.mass > 0)) return;
        float f = rec.rb->mass / md.mass;
        md.mass = rec.rb->mass;
        md.I *= f;
        rec.body->SetMassData(&md);
    }

    // Builds the collider's fixture anew on its current body (or a static body of its own).
    void Rebuild(ColliderRec& rec, std::vector<BodyRec*>& massChanged) {
        DropFixture(rec);
        Collider& c = *rec.collider;
        GameObject& obj = c.gameObject();
        if (!obj.activeInHierarchy()) return;
        BodyRec* target = NearestBody(c);
        if (!target) {
            target = &Ground();
            world.Watch(&obj);
        }
        rec.body = target;
        rec.chainVersion = target->rb ? ChainVersion(&obj, target->object) : 0;
        rec.layer = obj.layer();

        auto* box = dynamic_cast<BoxCollider*>(&c);
        if (!box) return;
        // The box in world space (lossy scale included), then in the body's frame. The body
        // follows its object's position and rotation only: Box2D bodies have no scale.
        Affine2D m = obj.WorldMatrix();
        Vec2 center = m.Apply(box->offset);
        Vec2 ax = m.ApplyVector({box->size.x, 0});
        Vec2 ay = m.ApplyVector({0, box->size.y});
        float hx = ax.Length() * 0.5f, hy = ay.Length() * 0.5f;
        if (!(hx >= kMinHalfExtent) || !(hy >= kMinHalfExtent) || !Sound(hx) || !Sound(hy)) return;
        float worldAngle = std::atan2(ax.y, ax.x);
        Vec2 bodyPos = target->object ? target->object->position().xy() : Vec2{};
        float bodyDeg = target->object ? target->object->rotationZ() : 0.0f;
        Vec2 local = (center - bodyPos).Rotated(-bodyDeg);
        if (!Sound(local) || !Sound(worldAngle)) return;

        b2PolygonShape shape;
        shape.SetAsBox(hx, hy, ToB2(local), worldAngle - bodyDeg * kDeg2Rad);
        b2FixtureDef def;
        def.shape = &shape;
        // Triggers weigh nothing: a sensor in front of a car must not move its centre of mass.
        def.density = c.isTrigger() ? 0.0f : 1.0f;
        def.friction = 0.2f;
        def.isSensor = c.isTrigger();
        int mask = Physics::LayerCollisionMask(rec.layer);
        def.filter.categoryBits = mask ? static_cast<uint16>(1u << rec.layer) : 0;
        def.filter.maskBits = static_cast<uint16>(mask);
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        rec.fixture = target->body->CreateFixture(&def);
        WakeAround(*target, *rec.fixture);
        if (target != &ground) target->colliders.push_back(&c);
        colliders.SetQuiet(rec, target == &ground);
        c.fixtureHandle = rec.fixture;
        c.attachedBody = target->rb;
        if (target->rb) massChanged.push_back(target);
    }

    void Flush() {
        if (stepping) return;
        for (Rigidbody* rb : newBodies)
            if (BodyRec* r = Rec(rb); r && !r->body) {
                CreateBody(*r, TypeOf(*rb));
                rb->bodyHandle = r->body;
            }
        newBodies.clear();
        if (dirty.empty()) return;
        std::vector<Collider*> list;
        list.swap(dirty);
        std::vector<BodyRec*> massChanged;
        for (Collider* c : list) {
            ColliderRec* r = Rec(c);
            if (!r || !r->pending) continue;
            r->pending = false;
            c->dirty = false;
            Rebuild(*r, massChanged);
        }
        std::sort(massChanged.begin(), massChanged.end());
        massChanged.erase(std::unique(massChanged.begin(), massChanged.end()), massChanged.end());
        for (BodyRec* b : massChanged) ApplyMass(*b);
    }

    void MarkDirty(Collider* c) {
        ColliderRec* r = Rec(c);
        if (!r || r->pending) return;
        r->pending = true;
        c->dirty = true;
        dirty.push_back(c);
    }

    // --- the step ------------------------------------------------------------------------

    // Colliders whose place on their body or whose layer changed get a new fixture: those on
    // the ground when their objects report a change, the others when a look finds one.
    void CheckColliders() {
        for (const Ref<GameObject>& changed : world.TakeWatchedChanges()) {
            if (!changed) continue;
            for (Collider* c : changed->GetComponentsInChildren<Collider>()) {
                ColliderRec* rec = Rec(c);
                if (!rec || rec->body != &ground) continue;
                world.Watch(&c->gameObject());  // again: it may hang under new parents now
                MarkDirty(c);
            }
        }
        colliders.ForEachAwake([&](ColliderRec& rec) {
            if (rec.pending || !rec.body) return;
            const GameObject& obj = rec.collider->gameObject();
            bool moved = rec.body->rb && ChainVersion(&obj, rec.body->object) != rec.chainVersion;
            if (moved || obj.layer() != rec.layer) MarkDirty(rec.collider);
        });
    }

    void SyncIn(BodyRec& rec) {
        Vec2 p = rec.object->position().xy();
        float deg = rec.object->rotationZ();
        rec.movedIn = false;
        if (p == rec.objectPos && deg == rec.objectDeg) return;
        if (!Sound(p) || !Sound(deg)) return;
        rec.movedIn = true;
        rec.body->SetTransform(ToB2(p), deg * kDeg2Rad);
        // Its contacts are brought up to date in the step only while one of their bodies is awake.
        if (rec.body->GetType() == b2_kinematicBody)
            WakeWhatMeets(*rec.body);
        else
            rec.body->SetAwake(true);
        rec.objectPos = p;
        rec.objectDeg = deg;
        rec.bodyPos = rec.body->GetPosition();
        rec.bodyAngle = rec.body->GetAngle();
    }

    void SyncOut(BodyRec& rec) {
        b2Vec2 p = rec.body->GetPosition();
        float angle = rec.body->GetAngle();
        if (p == rec.bodyPos && angle == rec.bodyAngle) return;
        GameObject& o = *rec.object;
        o.SetPosition({FromB2(p), o.position().z});
        if (angle != rec.bodyAngle) o.SetRotationZ(angle * kRad2Deg);
        // Record what the object reads now (the parent's inverse may round a little), so
        // the next step does not copy it back into the body.
        rec.objectPos = o.position().xy();
        rec.objectDeg = o.rotationZ();
        rec.bodyPos = p;
        rec.bodyAngle = angle;
    }

    void Step(PhysicsWorld& self) {
        colliders.Compact();
        bodies.Compact();
        CheckColliders();
        Flush();
        bodies.ForEach([&](BodyRec& b) {
            if (b.body) SyncIn(b);
        });
        stepping = true;
        box2d.Step(static_cast<float>(kFixedStep), kVelocityIterations, kPositionIterations);
        stepping = false;
        ++steps;
        bodies.ForEach([&](BodyRec& b) {
            if (b.body && b.body->GetType() == b2_dynamicBody) SyncOut(b);
        });
        RestStillBodies();
        RunDeferred(self);
        DiffAndDispatch();
    }

    // --- resting bodies -------------------------------------------------------------------
    //
    // Box2D solves every awake body as an island of its own, and tests every contact of an
    // awake body each step. Many bodies do
    // nothing for long stretches: a waiting area, a stopped car, a person held back. A body
    // that stands exactly still (no speed, no turn) and touches nothing solid is put to rest
    // after the step: the next step would move it nowhere and find every contact as it is.
    // Whatever may change one of its contacts wakes it first: a move of its object (SyncIn; a
    // kinematic body moved wakes what it meets instead), a fixture made on it or beside it
    // (WakeAround), a speed or force given to it (Box2D), a solid body starting to touch it
    // (Box2D). A contact between two resting bodies (or a resting one and the ground) keeps its
    // state, which nothing has changed. A dynamic body its object moves stays awake for the next
    // step, which is likely to move it again.

    void RestStillBodies() {
        bodies.ForEach([&](BodyRec& b) {
            b2Body* body = b.body;
            if (!body || body->GetType() == b2_staticBody || !body->IsAwake()) return;
            if (b.movedIn && body->GetType() == b2_dynamicBody) return;
            if (body->GetLinearVelocity() != b2Vec2_zero || body->GetAngularVelocity() != 0.0f) return;
            for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
                const b2Contact* c = e->contact;
                if (c->IsTouching() && !c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor()) return;
            }
            body->SetAwake(false);
        });
    }

    // Static and kinematic fixtures meet only dynamic bodies: wakes every dynamic body whose
    // fixtures may touch the box.
    void WakeDynamicBodiesIn(const b2AABB& box) {
        struct Waker : b2QueryCallback {
            bool ReportFixture(b2Fixture* f) override {
                if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
                return true;
            }
        } waker;
        box2d.QueryAABB(&waker, box);
    }

    // A new fixture meets the bodies near it in the next step only if one side is awake: wake
    // its own body, or, on a static body, every body it may touch.
    void WakeAround(BodyRec& target, b2Fixture& fixture) {
        if (target.body->GetType() == b2_staticBody)
            WakeDynamicBodiesIn(fixture.GetAABB(0));
        else
            target.body->SetAwake(true);
    }

    // A kinematic body (a person walking) may stay at rest while it moves if what it touches
    // and what it may touch now is awake: that costs less than solving it as an island of its
    // own every step.
    void WakeWhatMeets(b2Body& moved) {
        for (b2ContactEdge* e = moved.GetContactList(); e; e = e->next) e->other->SetAwake(true);
        for (b2Fixture* f = moved.GetFixtureList(); f; f = f->GetNext()) WakeDynamicBodiesIn(f->GetAABB(0));
    }

    void RunDeferred(PhysicsWorld& self) {
        while (!deferred.empty()) {
            auto ops = std::move(deferred);
            deferred.clear();
            for (auto [op, p] : ops) switch (op) {
                    case Op::AddCollider: self.AddCollider(static_cast<Collider*>(p)); break;
                    case Op::RemoveCollider: self.RemoveCollider(static_cast<Collider*>(p)); break;
                    case Op::AddBody: self.AddBody(static_cast<Rigidbody*>(p)); break;
                    case Op::RemoveBody: self.RemoveBody(static_cast<Rigidbody*>(p)); break;
                    case Op::Dirty: MarkDirty(static_cast<Collider*>(p)); break;
                }
        }
    }

    // --- contacts and reports ------------------------------------------------------------

    enum class Report { Enter, Exit, Collision };

    // Delivers one report to the components of `own`'s object and of its body's object.
    void Deliver(Collider* own, Collider* other, Report kind, const std::vector<Vec2>* points) {
        // An enter needs both sides still there; a leave may name a collider that has just been
        // switched off (it is still in memory until the end of the frame).
        auto otherOk = [&] { return kind == Report::Exit ? Known(other) : Rec(other) != nullptr; };
        ColliderRec* ownRec = Rec(own);
        if (!ownRec || !otherOk()) return;
        GameObject* objects[2] = {&own->gameObject(), nullptr};
        if (ownRec->body && ownRec->body->rb) objects[1] = &ownRec->body->rb->gameObject();
        if (objects[1] == objects[0]) objects[1] = nullptr;
        Collision collision;
        if (kind == Report::Collision) {
            collision.collider = other;
            collision.otherCollider = own;
            collision.contacts = *points;
            if (ColliderRec* o = Rec(other); o && o->body) collision.rigidbody = o->body->rb;
        }
        std::vector<Ref<GameObject>> targets;
        for (GameObject* o : objects)
            if (o) targets.emplace_back(o);
        for (auto& target : targets) {
            if (!target || target->IsBeingRemoved() || !target->activeInHierarchy()) continue;
            std::vector<Ref<Component>> comps;
            for (Component* c : target->GetComponents<Component>()) comps.emplace_back(c);
            for (auto& c : comps) {
                // A report may switch either side off: stop as soon as a side is gone.
                if (!Rec(own) || !otherOk()) return;
                if (!c) continue;
                if (!target || target->IsBeingRemoved() || !target->activeInHierarchy()) break;
                switch (kind) {
                    case Report::Enter: c->OnTriggerEnter(*other); break;
                    case Report::Exit: c->OnTriggerExit(*other); break;
                    case Report::Collision: c->OnCollisionEnter(collision); break;
                }
            }
        }
    }

    void BeginDispatch() { ++dispatching; }
    void EndDispatch() {
        if (--dispatching == 0) retired.clear();
    }

    // Ends every touching pair of `c`: leave reports to the other side when `report`.
    void EndContacts(Collider* c, bool report) {
        std::vector<Touch> ended;
        std::erase_if(touching, [&](const Touch& t) {
            if (t.a != c && t.b != c) return false;
            ended.push_back(t);
            return true;
        });
        if (!report) return;
        BeginDispatch();
        for (const Touch& t : ended)
            if (t.trigger) Deliver(t.a == c ? t.b : t.a, c, Report::Exit, nullptr);
        EndDispatch();
    }

    // A body goes: its colliders lose their contacts (with leave reports to the other sides,
    // unless the world itself is going) and find a new home at the next step if they stay on.
    void DropBody(Rigidbody* b, bool report) {
        BodyRec* rec = Rec(b);
        if (!rec) return;
        std::vector<Collider*> attached = rec->colliders;
        for (Collider* c : attached) EndContacts(c, report);
        if ((rec = Rec(b)) == nullptr) return;
        for (Collider* c : rec->colliders) {
            if (ColliderRec* cr = Rec(c)) {
                cr->fixture = nullptr;
                cr->body = nullptr;
                c->fixtureHandle = nullptr;
                c->attachedBody = nullptr;
                MarkDirty(c);
            }
        }
        if (rec->body && !stepping) box2d.DestroyBody(rec->body);
        b->bodyHandle = nullptr;
        b->physicsId = 0;
        std::erase(newBodies, b);
        bodyOf.erase(b);
        bodies.Remove(rec);
    }

    void DiffAndDispatch() {
        std::vector<Touch>& now = touchingNext;  // kept from step to step: no allocation a step
        now.clear();
        for (b2Contact* ct = box2d.GetContactList(); ct; ct = ct->GetNext()) {
            if (!ct->IsTouching()) continue;
            b2Fixture* fa = ct->GetFixtureA();
            b2Fixture* fb = ct->GetFixtureB();
            Collider* a = ColliderOf(fa);
            Collider* b = ColliderOf(fb);
            if (!a || !b || a == b) continue;
            if (a->physicsId > b->physicsId) std::swap(a, b);
            now.push_back({{a->physicsId, b->physicsId}, a, b, fa->IsSensor() || fb->IsSensor(), ct});
        }
        std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });

        struct Event {
            Touch touch;
            Report kind;
            std::vector<Vec2> points;
        };
        std::vector<Event> leaves, enters;
        size_t i = 0, j = 0;
        while (i < touching.size() || j < now.size()) {
            if (j == now.size() || (i < touching.size() && touching[i].key < now[j].key)) {
                if (touching[i].trigger) leaves.push_back({touching[i], Report::Exit, {}});
                ++i;
            } else if (i == touching.size() || now[j].key < touching[i].key) {
                Event e{now[j], now[j].trigger ? Report::Enter : Report::Collision, {}};
                if (!now[j].trigger) {
                    b2WorldManifold wm;
                    now[j].contact->GetWorldManifold(&wm);
                    int n = now[j].contact->GetManifold()->pointCount;
                    for (int k = 0; k < n; ++k) e.points.push_back(FromB2(wm.points[k]));
                }
                enters.push_back(std::move(e));
                ++j;
            } else {
                // Still touching (possibly through a rebuilt fixture): keep what the pair was.
                now[j].trigger = touching[i].trigger;
                ++i;
                ++j;
            }
        }
        for (Touch& t : now) t.contact = nullptr;
        touching.swap(now);
        if (leaves.empty() && enters.empty()) return;

        BeginDispatch();
        for (auto* list : {&leaves, &enters})
            for (Event& e : *list) {
                Deliver(e.touch.a, e.touch.b, e.kind, &e.points);
                Deliver(e.touch.b, e.touch.a, e.kind, &e.points);
            }
        EndDispatch();
    }

    void Unregister(Collider* c) {
        auto it = colliderOf.find(c);
        if (it == colliderOf.end()) return;
        ColliderRec* rec = it->second;
        colliderOf.erase(it);
        colliders.Remove(rec);
        c->physicsId = 0;
        c->dirty = false;
        if (dispatching) retired.push_back(c);
    }
};

// -----------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}

PhysicsWorld::~PhysicsWorld() {
    impl_->colliders.ForEach([](Impl::ColliderRec& c) {
        c.collider->fixtureHandle = nullptr;
        c.collider->attachedBody = nullptr;
        c.collider->physicsId = 0;
    });
    impl_->bodies.ForEach([](Impl::BodyRec& b) {
        b.rb->bodyHandle = nullptr;
        b.rb->physicsId = 0;
    });
    // Only touch the world if it is still alive (it may have gone first).
    if (World::HasCurrent() && &World::Current() == &impl_->world) {
        World& w = impl_->world;
        if (w.Service<PhysicsWorld>() == this) w.SetService<PhysicsWorld>(nullptr);
        w.RemoveSystem(this);
    }
}

void PhysicsWorld::Physics(World&, double deltaTime) {
    // Time scale 0 (pause): no step, so nothing moves and nothing is reported.
    if (!(deltaTime > 0)) return;
    impl_->accumulator += deltaTime;
    // A hair of tolerance: sixty 1/60 s frames must make sixty steps, not fifty-nine.
    while (impl_->accumulator + 1e-9 >= kFixedStep) {
        impl_->accumulator -= kFixedStep;
        impl_->Step(*this);
    }
    if (impl_->accumulator < 0) impl_->accumulator = 0;
}

void PhysicsWorld::StepOnce() { impl_->Step(*this); }

int PhysicsWorld::stepsTaken() const { return impl_->steps; }

void PhysicsWorld::FlushPending() { impl_->Flush(); }

void PhysicsWorld::AddCollider(Collider* c) {
    Impl& m = *impl_;
    if (m.stepping) return m.deferred.push_back({Impl::Op::AddCollider, c});
    if (m.Rec(c)) return;
    auto rec = std::make_unique<Impl::ColliderRec>();
    rec->id = m.nextId++;
    rec->collider = c;
    c->physicsId = rec->id;
    c->dirty = false;
    m.colliderOf[c] = m.colliders.Add(std::move(rec));
    m.MarkDirty(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    Impl& m = *impl_;
    if (m.stepping) return m.deferred.push_back({Impl::Op::RemoveCollider, c});
    Impl::ColliderRec* rec = m.Rec(c);
    if (!rec) return;
    // Leave reports first, while the fixture and both sides still exist.
    m.EndContacts(c, true);
    if ((rec = m.Rec(c)) == nullptr) return;  // a report already removed it
    m.DropFixture(*rec);
    m.Unregister(c);
}

void PhysicsWorld::ForgetCollider(Collider* c) {
    Impl& m = *impl_;
    Impl::ColliderRec* rec = m.Rec(c);
    if (!rec) return;
    m.EndContacts(c, false);
    if (!m.stepping) m.DropFixture(*rec);
    m.Unregister(c);
    std::erase(m.dirty, c);
    std::erase(m.retired, c);
}

void PhysicsWorld::AddBody(Rigidbody* b) {
    Impl& m = *impl_;
    if (m.stepping) return m.deferred.push_back({Impl::Op::AddBody, b});
    if (m.Rec(b)) return;
    auto rec = std::make_unique<Impl::BodyRec>();
    rec->id = m.nextId++;
    rec->rb = b;
    rec->object = &b->gameObject();
    b->physicsId = rec->id;
    m.bodyOf[b] = m.bodies.Add(std::move(rec));
    m.newBodies.push_back(b);
    // Colliders below now belong to this body (the diff keeps still-touching pairs quiet).
    for (Collider* c : b->gameObject().GetComponentsInChildren<Collider>()) m.MarkDirty(c);
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
    Impl& m = *impl_;
    if (m.stepping) return m.deferred.push_back({Impl::Op::RemoveBody, b});
    m.DropBody(b, true);
}

void PhysicsWorld::ForgetBody(Rigidbody* b) { impl_->DropBody(b, false); }

void PhysicsWorld::MarkDirty(Collider* c) {
    Impl& m = *impl_;
    if (m.stepping) return m.deferred.push_back({Impl::Op::Dirty, c});
    m.MarkDirty(c);
}

// --- queries -------------------------------------------------------------------------------

RaycastHit PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                 const Rigidbody* ignore) {
    // Box2D asserts on a ray of no length, in floats: far out a short ray has none.
    float len = direction.Length();
    if (!(distance > 0) || !(len > 0) || !std::isfinite(distance) || !std::isfinite(len)) return {};
    Vec2 end = origin + direction * (distance / len);
    const Vec2 along = end - origin;
    if (!Sound(origin) || !Sound(end) || !(along.x * along.x + along.y * along.y > 0.0f)) return {};
    impl_->Flush();

    struct Callback : b2RayCastCallback {
        int mask;
        const b2Body* skip;
        float length;
        RaycastHit best;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2&, float fraction) override {
            Collider* c = ColliderOf(f);
            if (!c || !InMask(mask, c->gameObject().layer())) return -1;  // filter: go on
            if (skip && f->GetBody() == skip) return -1;
            best.collider = c;
            best.point = FromB2(point);
            best.distance = fraction * length;
            return fraction;  // clip: only closer hits from now on
        }
    } cb;
    cb.mask = layerMask;
    cb.skip = ignore ? static_cast<const b2Body*>(ignore->bodyHandle) : nullptr;
    cb.length = distance;
    impl_->box2d.RayCast(&cb, ToB2(origin), ToB2(end));
    return cb.best;
}

namespace {
struct OverlapCollector : b2QueryCallback {
    int mask = 0;
    std::function<bool(b2Fixture*)> test;
    std::vector<Collider*> found;
    bool ReportFixture(b2Fixture* f) override {
        Collider* c = ColliderOf(f);
        if (c && InMask(mask, c->gameObject().layer()) && test(f)) found.push_back(c);
        return true;
    }
    std::vector<Collider*> Sorted() {
        std::sort(found.begin(), found.end(), [](Collider* a, Collider* b) { return a->physicsId < b->physicsId; });
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return std::move(found);
    }
};
}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angleDeg, int layerMask) {
    if (!(std::abs(size.x) * 0.5f >= kMinHalfExtent) || !(std::abs(size.y) * 0.5f >= kMinHalfExtent)) return {};
    if (!Sound(center) || !Sound(size) || !Sound(angleDeg)) return {};
    impl_->Flush();
    b2PolygonShape box;
    box.SetAsBox(std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f, ToB2(center), angleDeg * kDeg2Rad);
    b2Transform identity;
    identity.SetIdentity();
    b2AABB aabb;
    box.ComputeAABB(&aabb, identity, 0);
    OverlapCollector cb;
    cb.mask = layerMask;
    cb.test = [&](b2Fixture* f) {
        return b2TestOverlap(&box, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform());
    };
    impl_->box2d.QueryAABB(&cb, aabb);
    return cb.Sorted();
}

std::vector<Collider*> PhysicsWorld::OverlapPoint(Vec2 point, int layerMask) {
    if (!Sound(point)) return {};
    impl_->Flush();
    b2AABB aabb;
    aabb.lowerBound = ToB2(point - Vec2{1e-4f, 1e-4f});
    aabb.upperBound = ToB2(point + Vec2{1e-4f, 1e-4f});
    OverlapCollector cb;
    cb.mask = layerMask;
    cb.test = [&](b2Fixture* f) { return f->TestPoint(ToB2(point)); };
    impl_->box2d.QueryAABB(&cb, aabb);
    return cb.Sorted();
}

}  // namespace ct
