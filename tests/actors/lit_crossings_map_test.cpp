// Map 7 in a small scene: people wait at the zebras while the cars that drive over them have
// green, and walk over only on the cars' red with time for the whole walk.
#include <gtest/gtest.h>

#include "support/PhysicsWorldFixture.h"

#include <cmath>
#include <map>
#include <string>

#include "actors/Pedestrian.h"
#include "actors/PedestrianAnimation.h"
#include "actors/PedestrianNode.h"
#include "actors/PedestrianTraffic.h"
#include "actors/RedlightDependent.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Template.h"
#include "rules/TrafficLight.h"
#include "rules/TrafficLightSystem.h"

namespace ct::test {
namespace {

// Each arm's zebra (centre on the arm, right beside the junction square, before the stop line) and
// the light of the cars driving into the junction over it: the east arm carries the westbound
// lane, and so on.
struct Zebra {
    const char* arm;
    Vec2 centre;
    const char* light;
};
constexpr float kZebraOut = 0.65f;
constexpr Zebra kZebras[] = {{"E", {kZebraOut, 0}, "light_E"}, {"W", {-kZebraOut, 0}, "light_W"},
                             {"N", {0, kZebraOut}, "light_N"}, {"S", {0, -kZebraOut}, "light_S"}};
constexpr float kRoadHalf = 0.4f;    // the roadway between the kerbs
constexpr float kZebraHalf = 0.21f;  // half the zebra's width along the road

class LitCrossingsMapTest : public PhysicsWorldFixture {
protected:
    void SetUp() override {
        PhysicsWorldFixture::SetUp();
        Random::Seed(7);
    }
    TrafficLight* Light(const std::string& name) {
        GameObject* object = world.Find("map_07/traffic_lights_A/" + name);
        return object ? object->GetComponent<TrafficLight>() : nullptr;
    }
    // The zebra whose roadway the point is on, or none.
    static const Zebra* OnZebra(Vec2 at) {
        for (const Zebra& z : kZebras) {
            const bool alongX = z.centre.x != 0;  // east and west arms: the road runs along x
            const float across = alongX ? at.y : at.x, along = alongX ? at.x - z.centre.x : at.y - z.centre.y;
            if (std::abs(across) < kRoadHalf && std::abs(along) < kZebraHalf) return &z;
        }
        return nullptr;
    }
};

TEST_F(LitCrossingsMapTest, EveryWaitingAreaHoldsItsZebraForTheLightOfTheCarsOverIt) {
    ASSERT_TRUE(Instantiate(Template::Load("maps/map_07")));
    const auto areas = FindObjectsOfType<RedlightDependent>();
    ASSERT_EQ(areas.size(), 8u);  // both ends of four zebras
    for (RedlightDependent* area : areas) {
        SCOPED_TRACE(area->gameObject().name());
        ASSERT_EQ(area->pedestrianNodes.size(), 1u);
        ASSERT_EQ(area->trafficLights.size(), 1u);
        const Vec3 here = area->gameObject().position();
        const Vec3 far = area->pedestrianNodes[0]->gameObject().position();
        // The far-side node is over the road from the area, on the same zebra.
        const Zebra* zebra = OnZebra({(here.x + far.x) / 2, (here.y + far.y) / 2});
        ASSERT_TRUE(zebra);
        EXPECT_GT(std::abs(here.x - far.x) + std::abs(here.y - far.y), 2 * kRoadHalf);
        EXPECT_EQ(area->trafficLights[0].get(), Light(zebra->light));
    }
}

TEST_F(LitCrossingsMapTest, PeopleWaitOnTheCarsGreenAndCrossOnlyOnARedLongEnough) {
    ASSERT_TRUE(Instantiate(Template::Load("maps/map_07")));
    std::map<Pedestrian*, const Zebra*> onRoad;
    std::map<std::string, int> crossings;
    int heldAtKerb = 0;
    for (int frame = 0; frame < 90 * 60; ++frame) {
        world.RunFrame(1.0 / 60);
        std::map<Pedestrian*, const Zebra*> now;
        for (Pedestrian* p : FindObjectsOfType<Pedestrian>()) {
            const Vec3 at = p->gameObject().position();
            const Zebra* zebra = OnZebra({at.x, at.y});
            if (!zebra) {
                if (p->isStayingOnRed && !p->move) ++heldAtKerb;
                continue;
            }
            now[p] = zebra;
            TrafficLight* light = Light(zebra->light);
            ASSERT_TRUE(light);
            SCOPED_TRACE(std::string("zebra ") + zebra->arm + " at " + std::to_string(frame / 60.0) + " s");
            if (onRoad.find(p) == onRoad.end()) {
                // Stepping off the kerb: only on the cars' red, with the rest of the walk (this step
                // came at most a second after the decision) still inside the red phase.
                ++crossings[zebra->arm];
                EXPECT_EQ(light->color, TrafficLight::kRed);
                const float walk = Vec2::Distance({at.x, at.y}, p->destination) / p->speed;
                EXPECT_GT(light->currentCooldown, walk - 1.0f);
            }
            // Nobody is still on the roadway once the cars over it get green.
            EXPECT_NE(light->color, TrafficLight::kGreen);
        }
        onRoad = std::move(now);
    }
    for (const Zebra& z : kZebras) EXPECT_GE(crossings[z.arm], 1) << "zebra " << z.arm;
    EXPECT_GT(heldAtKerb, 0);  // someone stood at a kerb waiting for the red
}

}  // namespace
}  // namespace ct::test
