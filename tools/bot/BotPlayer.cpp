/*
 * Turns what is in view into taps. Once the map is active, every few frames a look reads the world
 * into a Sight, updates what is remembered of lights and cars, builds a course for each car and
 * lets the planner choose when it should brake. Where that choice differs from the command a car
 * has, a wish is queued, and the frames up to the next look work the queue off. Memory must be
 * updated before the courses are built, because they take age, priority and finished stops from
 * it.
 */
#include "bot/BotPlayer.h"

#include <algorithm>
#include <cstdio>

#include "game/GameManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "traffic/CarController.h"

namespace ct::bot {

namespace {
// How far ahead along its route the rules of a car are looked up: further than it can drive
// within the forecast.
float Reach(const CarSeen& c) { return std::max(c.top, c.speed) * float(kSteps) * kStep + 1.5f; }
// A moving car is stopped once its latest safe braking moment is this close.
constexpr float kBrakeNow = 0.1f;
}  // namespace

// The layout is not read again while map_ is set, and lights_ is sized to it so that both share
// one index. Until a map is active, PlatformEvents does nothing and frame_ stays at 0.
bool BotPlayer::Ready(World& world) {
    if (map_) return true;
    GameObject* holder = world.Find(GameManager::kObjectName);
    auto* gm = holder ? holder->GetComponent<GameManager>() : nullptr;
    if (!gm || !gm->MapObject || !gm->MapObject->activeInHierarchy()) return false;
    map_ = gm->MapObject;
    layout_ = MapLayout::Read(world, *map_);
    lights_.assign(layout_.lights.size(), LightWatch{});
    return true;
}

void BotPlayer::PlatformEvents(World& world) {
    if (!Ready(world)) return;
    // The old value is tested, so the first ready frame looks at once. With 3 frames per look,
    // frames 0, 3 and 6 look, and at most three wishes are tapped before the list is replaced.
    if (frame_++ % framesPerLook_ == 0) Look(world);
    // One press a frame: stops first, in the order they were found.
    if (wishes_.empty()) return;
    auto it = std::find_if(wishes_.begin(), wishes_.end(), [](const Wish& w) { return w.urgent; });
    if (it == wishes_.end()) it = wishes_.begin();
    Camera* camera = Camera::MainOf(world);
    if (camera) {
        Input::InjectTap(camera->WorldToScreenPoint(Vec3(it->point)).xy());
        ++taps_;
        if (trace_)
            std::fprintf(stderr, "%8.3f tap %s at (%.2f, %.2f)%s\n", world.time().time(), it->car.c_str(), it->point.x,
                         it->point.y, it->urgent ? " to stop" : " to go");
    }
    wishes_.erase(it);
}

void BotPlayer::Remember(const Sight& sight) {
    for (size_t l = 0; l < lights_.size() && l < sight.lightColours.size(); ++l)
        lights_[l].Observe(sight.time, sight.lightColours[l]);
    // Rebuilt from the cars in this look, so a car out of sight is forgotten and starts afresh,
    // with a new firstSeen, if it returns.
    std::map<std::string, CarMemory> kept;
    for (const CarSeen& c : sight.cars) {
        auto found = memory_.find(c.name);
        CarMemory m = found != memory_.end() ? found->second : CarMemory{sight.time, {}, -1};
        for (size_t a = 0; a < layout_.stopAreas.size(); ++a)
            if (c.speed <= 0.004f && Overlap(c.body, layout_.stopAreas[a])) m.stoodIn.insert(int(a));
        for (const SignArea& s : layout_.signs)
            if (Overlap(c.body, s.box)) m.priority = s.priority ? 1 : 0;
        kept[c.name] = std::move(m);
    }
    memory_ = std::move(kept);
}

// Tries the centre, then points 0.12 and 0.2 ahead of and behind it along the heading, and takes
// the first that fits. On failure `out` is left untouched.
bool BotPlayer::FindTapPoint(const Sight& sight, size_t car, Vec2& out) const {
    const CarSeen& c = sight.cars[car];
    const Box& b = c.body;
    for (float along : {0.0f, 0.12f, -0.12f, 0.2f, -0.2f}) {
        const Vec2 p = b.center + b.axis * along;
        if (!layout_.Tappable(p) || !Contains(c.touch, p)) continue;
        bool alone = true;
        for (size_t o = 0; o < sight.cars.size() && alone; ++o)
            if (o != car && Contains(sight.cars[o].touch, p)) alone = false;
        if (alone) {
            out = p;
            return true;
        }
    }
    return false;
}

void BotPlayer::Look(World& world) {
    ++looks_;
    const double dt = world.time().time() - lastLook_;
    lastLook_ = world.time().time();
    // memory_ still holds the cars of the previous look here, so the callback tells known cars
    // from new ones; Remember must run after this.
    Sight sight = Sight::Look(world, layout_, trainsBefore_, dt,
                              [this](const std::string& name) { return memory_.count(name) > 0; });
    trainsBefore_ = sight.TrainPositions();
    Remember(sight);

    // Each course keeps a pointer into sight.cars, so that vector must not change until the wishes
    // are made.
    std::vector<CarCourse> courses;
    courses.reserve(sight.cars.size());
    for (size_t i = 0; i < sight.cars.size(); ++i) {
        const CarSeen& c = sight.cars[i];
        // Reach is four seconds at the higher of top and current speed, plus 1.5: a car at 1 unit
        // per second gets 5.5.
        CarCourse course = CarCourse::Make(c, layout_, Reach(c));
        const CarMemory& m = memory_[c.name];
        std::erase_if(course.stops, [&](const Span& s) { return m.stoodIn.count(s.index) > 0; });
        course.priority = m.priority;
        course.age = sight.time - m.firstSeen;
        // A car that cannot be tapped where it is (others' tap areas cover it) keeps its command;
        // one still coming into the tappable part of the view is planned like the others and
        // tapped as soon as it can be.
        course.reachable = FindTapPoint(sight, i, course.tapPoint);
        course.fixed = !course.reachable && layout_.Tappable(c.body.center);
        courses.push_back(std::move(course));
    }
    const Foresight fore = Foresight::Make(sight, lights_);
    const std::vector<Planner::Choice> choices = planner_.Plan(courses, layout_, fore);

    if (trace_) {
        static const char* kinds[] = {"ok", "?", "?", "person", "?", "rule", "blocking"};
        std::string colours;
        for (int c : sight.lightColours) colours += " " + std::to_string(c);
        std::fprintf(stderr, "%8.3f look, lights%s\n", sight.time, colours.c_str());
        for (const PersonSeen& p : sight.people) {
            std::fprintf(stderr, "           person at (%.2f,%.2f) to (%.2f,%.2f)%s onwards", p.position.x, p.position.y,
                         p.destination.x, p.destination.y, p.held ? " held" : "");
            for (Vec2 o : p.onwards) std::fprintf(stderr, " (%.2f,%.2f)", o.x, o.y);
            std::fprintf(stderr, "\n");
        }
        for (size_t i = 0; i < courses.size(); ++i) {
            const Verdict& v = choices[i].verdict;
            const int w = int(v.what);
            std::fprintf(stderr, "%8.3f   %-10s %s at (%5.2f,%5.2f) v=%.2f age=%.1f%s brake %s: %s%s%s in %.2f\n",
                         sight.time, sight.cars[i].name.c_str(), sight.cars[i].stopped ? "stopped" : "going ",
                         sight.cars[i].body.center.x, sight.cars[i].body.center.y, sight.cars[i].speed,
                         courses[i].age, courses[i].fixed ? " fixed" : "",
                         choices[i].brakeAt == kNever ? "never" : std::to_string(choices[i].brakeAt).substr(0, 4).c_str(),
                         w == 100 ? "crash" : w == 80 ? "stranded" : w == 50 ? "too close" : (w <= 6 ? kinds[w] : "?"), v.culprit >= 0 ? " with " : "",
                         v.culprit >= 0 ? sight.cars[size_t(v.culprit)].name.c_str() : "", v.ok() ? 0.0 : v.time);
            const Verdict& d = choices[i].driveOn;
            if (!d.ok() && choices[i].brakeAt != kNever)
                std::fprintf(stderr, "             driving on: %d with %s in %.2f\n", int(d.what),
                             d.culprit >= 0 ? sight.cars[size_t(d.culprit)].name.c_str() : "-", d.time);
        }
    }
    // Leftover wishes rest on old positions and plans, so they are dropped, not carried over.
    wishes_.clear();
    for (size_t i = 0; i < courses.size(); ++i) {
        const CarCourse& c = courses[i];
        if (!c.reachable) continue;
        const float brakeAt = choices[i].brakeAt;
        const bool stopped = c.seen->stopped;
        // A later brakeAt can wait for a later look: 0.08 is tapped now, 0.3 is not. A car already
        // told to stop but still rolling is skipped, as a second tap would release it.
        if (!stopped && brakeAt < kBrakeNow) wishes_.push_back({c.tapPoint, c.seen->name, true});
        // Zero means stay standing; any later moment, kNever included, means drive first, which
        // matches goNow in Trajectory::Plan.
        if (stopped && brakeAt > 0) wishes_.push_back({c.tapPoint, c.seen->name, false});
    }
}

}  // namespace ct::bot
