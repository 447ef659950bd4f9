// Traffic lights: a light's own cycle, a junction controller's groups, and running a red light.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "rules/RedlightTrigger.h"
#include "rules/RulesFixture.h"
#include "rules/TrafficLight.h"
#include "rules/TrafficLightSystem.h"

namespace ct {
namespace {

using test::RulesFixture;
using TrafficLightTest = RulesFixture;

TrafficLight* MakeLight(World& world, const char* name, std::array<float, 3> times, int initial) {
    auto* light = world.CreateObject(name)->AddComponent<TrafficLight>();
    light->times = times;
    light->initialColor = initial;
    return light;
}

TEST_F(TrafficLightTest, OwnCycleFromRedCountsGreenAndRedButNotYellow) {
    TrafficLight* light = MakeLight(world, "light", {5, 2, 5}, TrafficLight::kRed);
    // (time, colour, cooldown or NAN when it is not checked)
    const struct { double t; int colour; float cooldown; } samples[] = {
        {2.5, TrafficLight::kRed, 2.5f},  {4.9, TrafficLight::kRed, 0.1f},   {6.0, TrafficLight::kYellow, NAN},
        {8.5, TrafficLight::kGreen, 3.5f}, {13.0, TrafficLight::kYellow, NAN}, {15.5, TrafficLight::kRed, 3.5f},
    };
    double now = 0;
    for (const auto& s : samples) {
        Run(s.t - now);
        now = s.t;
        SCOPED_TRACE(s.t);
        EXPECT_EQ(light->color, s.colour);
        if (s.colour == TrafficLight::kYellow) {
            // The countdown stopped just below zero when the yellow wait began.
            EXPECT_LE(light->currentCooldown, 0.0f);
            EXPECT_GT(light->currentCooldown, -0.05f);
        } else {
            EXPECT_NEAR(light->currentCooldown, s.cooldown, 0.05f);
        }
    }
}

TEST_F(TrafficLightTest, StartingYellowStaysYellow) {
    TrafficLight* light = MakeLight(world, "light", {5, 2, 5}, TrafficLight::kYellow);
    Run(30);
    EXPECT_EQ(light->color, TrafficLight::kYellow);
    EXPECT_LT(light->currentCooldown, -25.0f);  // the countdown goes on below zero
}

TEST_F(TrafficLightTest, PictureFollowsColour) {
    TrafficLight* light = MakeLight(world, "light", {100, 100, 100}, TrafficLight::kRed);
    auto* renderer = light->gameObject().AddComponent<SpriteRenderer>();
    light->states = {SpriteCache::Get("sprites/map/traffic_light_green.svg"),
                     SpriteCache::Get("sprites/map/traffic_light_yellow.svg"),
                     SpriteCache::Get("sprites/map/traffic_light_red.svg")};
    Run(0.1);
    EXPECT_EQ(renderer->sprite.Name(), "traffic_light_red");
    light->color = TrafficLight::kGreen;
    Run(0.05);
    EXPECT_EQ(renderer->sprite.Name(), "traffic_light_green");
    light->color = 7;  // a colour without a picture leaves the last one
    Run(0.05);
    EXPECT_EQ(renderer->sprite.Name(), "traffic_light_green");
}

TEST_F(TrafficLightTest, TwoGroupsTakeTurnsWithoutAllRed) {
    // Long own cycles, so only the controller changes the colours here.
    TrafficLight* a = MakeLight(world, "a", {1000, 1000, 1000}, TrafficLight::kRed);
    TrafficLight* b = MakeLight(world, "b", {1000, 1000, 1000}, TrafficLight::kRed);
    auto* system = world.CreateObject("lights")->AddComponent<TrafficLightSystem>();
    system->traffic_lights = {Ref<TrafficLight>(a), Ref<TrafficLight>(b)};
    system->tlight_group = {0, 1};
    system->green_time = {10, 6};
    system->yellow_time = 2;
    system->first_green_group = 0;
    using L = TrafficLight;
    // group 0: green 0-10, yellow 10-13; group 1: green 13-19, yellow 19-22; group 0 green at 22.
    const struct { double t; int a, b; } samples[] = {
        {5, L::kGreen, L::kRed},   {11.5, L::kYellow, L::kRed}, {13.5, L::kRed, L::kGreen},
        {18.5, L::kRed, L::kGreen}, {20, L::kRed, L::kYellow},  {23, L::kGreen, L::kRed},
    };
    double now = 0;
    for (const auto& s : samples) {
        Run(s.t - now);
        now = s.t;
        SCOPED_TRACE(s.t);
        EXPECT_EQ(a->color, s.a);
        EXPECT_EQ(b->color, s.b);
    }
    // At no frame is neither light green nor yellow: the new group turns green as the old turns red.
    bool allRed = false;
    for (int i = 0; i < 60 * 30; ++i) {
        world.RunFrame(1.0 / 60);
        allRed |= a->color == L::kRed && b->color == L::kRed;
    }
    EXPECT_FALSE(allRed);
}

TEST_F(TrafficLightTest, FirstGroupIsGreenFromTheStartWhateverStartsFirst) {
    // The maps put the controller on the parent of its lights, so it starts before them; the
    // lights' own start must not turn the first green back to their authored red.
    using L = TrafficLight;
    for (bool controllerFirst : {true, false}) {
        SCOPED_TRACE(controllerFirst ? "controller starts first" : "lights start first");
        World w;
        EventLog::StartCapture();
        TrafficLightSystem* system = nullptr;
        if (controllerFirst) system = w.CreateObject("lights")->AddComponent<TrafficLightSystem>();
        TrafficLight* a = MakeLight(w, "a", {1000, 1000, 1000}, L::kRed);
        TrafficLight* b = MakeLight(w, "b", {1000, 1000, 1000}, L::kRed);
        if (!controllerFirst) system = w.CreateObject("lights")->AddComponent<TrafficLightSystem>();
        system->traffic_lights = {Ref<TrafficLight>(a), Ref<TrafficLight>(b)};
        system->tlight_group = {0, 1};
        system->green_time = {8, 8};
        system->first_green_group = 0;
        for (int frame = 0; frame < 7 * 60; ++frame) {
            w.RunFrame(1.0 / 60);
            ASSERT_EQ(a->color, L::kGreen) << "frame " << frame;
            ASSERT_EQ(b->color, L::kRed) << "frame " << frame;
        }
        // The events tell the same: each light's latest colour is the one it shows, all set
        // at the start; then the first group's yellow.
        std::map<std::string, Json> latest;
        const auto opening = EventLog::CapturedOfType("light");
        ASSERT_FALSE(opening.empty());
        for (const Json& e : opening) {
            EXPECT_EQ(e["frame"], opening.front()["frame"]);
            latest[e["light"]] = e;
        }
        EXPECT_EQ(latest["a"]["color"], L::kGreen);
        EXPECT_EQ(latest["b"]["color"], L::kRed);
        for (int frame = 0; frame < 90; ++frame) w.RunFrame(1.0 / 60);
        const Json last = EventLog::CapturedOfType("light").back();
        EXPECT_EQ(last["light"], "a");
        EXPECT_EQ(last["color"], L::kYellow);
        EXPECT_EQ(last["by"], "controller");
    }
}

TEST_F(TrafficLightTest, SystemWithoutGroupsLeavesLightsAlone) {
    TrafficLight* a = MakeLight(world, "a", {1000, 1000, 1000}, TrafficLight::kRed);
    auto* system = world.CreateObject("lights")->AddComponent<TrafficLightSystem>();
    system->traffic_lights = {Ref<TrafficLight>(a)};
    system->tlight_group = {0};
    Run(1);
    EXPECT_EQ(a->color, TrafficLight::kRed);
}

TEST_F(TrafficLightTest, LeavingTheAreaOnRedCostsOneRedlight) {
    const struct { const char* what; int colour; bool removed; int expected; } cases[] = {
        {"red", TrafficLight::kRed, false, 1},
        {"yellow", TrafficLight::kYellow, false, 0},
        {"green", TrafficLight::kGreen, false, 0},
        {"taken off the map on red", TrafficLight::kRed, true, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrafficLight* light = MakeLight(world, "light", {1000, 1000, 1000}, c.colour);
        auto* area = world.CreateObject("redlight_area", &light->gameObject())->AddComponent<RedlightTrigger>();
        Run(0.05);
        auto car = MakeCar("car" + std::to_string(n), {2.0f * n, 0});  // apart: no crash
        ++n;
        if (c.removed) Destroy(car.root);
        // Both of the car's colliders leave; the rule calls for each.
        area->OnTriggerExit(*car.body);
        area->OnTriggerExit(*car.sensor);
        EXPECT_EQ(Penalties(car.root, "redlight"), c.expected);
        Run(0.05);
    }
}

}  // namespace
}  // namespace ct
