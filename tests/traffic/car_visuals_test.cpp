// The small car behaviours: drop shadow, collider shrink, timed removal and the coin spin.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "traffic/DestroyAfter.h"
#include "traffic/ReduceCarColliderSize.h"
#include "traffic/Rotate.h"
#include "traffic/ShadowPosition.h"

namespace ct {
namespace {

// One step of 1/60 s, so the tests can turn seconds into frame counts.
void Frame(World& world) { world.RunFrame(1.0 / 60); }

// The expected offsets slide in a straight line between the quarter-turn values instead of
// following a circle, so |x| + |y| equals d in each case. At 330 degrees the heading is two thirds
// of the way from 270 (d, 0) to a full turn (0, -d), which gives (d / 3, -2d / 3).
TEST(ShadowPositionTest, OffsetByHeading) {
    const float d = 0.05f;
    const struct {
        float angle;
        Vec2 offset;
    } cases[] = {
        {0, {0, -d}},         {45, {-d / 2, -d / 2}}, {90, {-d, 0}},
        {135, {-d / 2, d / 2}}, {180, {0, d}},          {270, {d, 0}},
        {330, {d / 3, -2 * d / 3}}, {359.999f, {0, -d}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        Vec2 got = ShadowPosition::CalculateShadowPosition(c.angle, d);
        EXPECT_NEAR(got.x, c.offset.x, 1e-5);
        EXPECT_NEAR(got.y, c.offset.y, 1e-5);
    }
}

TEST(ShadowPositionTest, NormalizeAngleAndBadAngles) {
    const struct {
        // The result must lie in [0, 360). The -1e-6f case guards the upper end: adding 360 to it
        // in float rounds to exactly 360, which would fail the EXPECT_LT below. For 1e7f, 27777
        // whole turns make 9999720 and leave 280.
        float in, out;
    } cases[] = {{-30, 330}, {0, 0}, {360, 0}, {725, 5}, {-360, 0}, {-1e-6f, 0}, {1e7f, 280}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        float got = ShadowPosition::NormalizeAngle(c.in);
        EXPECT_GE(got, 0);
        EXPECT_LT(got, 360);
        EXPECT_NEAR(got, c.out, 1e-3);
    }
    // An infinite heading must not hang the frame; it ends in the log line instead.
    Log::SetEchoToStderr(false);
    Log::StartCapture();
    float inf = ShadowPosition::NormalizeAngle(INFINITY);
    EXPECT_EQ(ShadowPosition::CalculateShadowPosition(inf, 0.05f), Vec2(0, 0));
    // The offset function does not wrap by itself: 400 gives a zero offset, not the one for 40, so
    // callers have to normalize first. The two calls together leave two lines, the second being
    // the one for 400.
    EXPECT_EQ(ShadowPosition::CalculateShadowPosition(400, 0.05f), Vec2(0, 0));
    auto lines = Log::StopCapture();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "ShadowPosition(): Unproperly called angle (400).");
}

// A car root with a "body" child carrying a sprite renderer and a box collider.
GameObject* MakeCar(World& world) {
    GameObject* car = world.CreateObject("car");
    GameObject* body = world.CreateObject("body", car);
    body->AddComponent<SpriteRenderer>()->sortingOrder = 2;
    body->AddComponent<BoxCollider>()->SetSize({0.4f, 0.8f});
    return car;
}

TEST(ShadowPositionTest, ShadowFollowsTheCarsTurn) {
    World world;
    GameObject* car = MakeCar(world);
    car->SetLocalRotationZ(-30);
    auto* shadow = car->AddComponent<ShadowPosition>();
    // The heading of -30 is set before this first frame, and the offset checked below is the one
    // for 330, so the component has to normalize the heading.
    Frame(world);
    ASSERT_TRUE(shadow->shadow);
    GameObject* s = shadow->shadow.get();
    EXPECT_EQ(s->parent(), car->FindChild("body"));
    auto* renderer = s->GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    // One below the body's order of 2, which puts the shadow behind the car it hangs from.
    EXPECT_EQ(renderer->sortingOrder, 1);
    EXPECT_EQ(renderer->color, Color(0, 0, 0, 0.25f));
    Vec2 expected = ShadowPosition::CalculateShadowPosition(330, 0.05f);
    EXPECT_NEAR(s->localPosition().x, expected.x, 1e-5);
    EXPECT_NEAR(s->localPosition().y, expected.y, 1e-5);

    car->SetLocalRotationZ(90);
    Frame(world);
    // The offset is local to the turned body. Turning (-0.05, 0) by 90 degrees gives (0, -0.05) in
    // the world, which is what the on-screen check below expects.
    EXPECT_NEAR(s->localPosition().x, -0.05f, 1e-5);
    EXPECT_NEAR(s->localPosition().y, 0, 1e-5);
    // On screen the shadow stays below the car.
    Vec2 onScreen = s->position().xy() - car->position().xy();
    EXPECT_NEAR(onScreen.x, 0, 1e-5);
    EXPECT_NEAR(onScreen.y, -0.05f, 1e-5);
}

TEST(ReduceCarColliderSizeTest, ScalesBodyBoxAtStart) {
    World world;
    GameObject* car = MakeCar(world);
    // Set before the first frame, because the box is scaled once at start: 0.4 * 0.5 = 0.2 and 0.8
    // * 0.9 = 0.72.
    car->AddComponent<ReduceCarColliderSize>()->scale = {0.5f, 0.9f};
    Frame(world);
    Vec2 size = car->FindChild("body")->GetComponent<BoxCollider>()->GetSize();
    EXPECT_NEAR(size.x, 0.2f, 1e-6);
    EXPECT_NEAR(size.y, 0.72f, 1e-6);
}

TEST(DestroyAfterTest, RemovesAfterItsTime) {
    World world;
    GameObject* o = world.CreateObject("menu car");
    o->AddComponent<DestroyAfter>()->time = 2;
    // The Ref turns false once the object is gone, whereas the plain pointer could not be tested
    // after that. The limits of 1.95 and 2.1 s leave a few frames of room on both sides of the 2
    // s.
    Ref<GameObject> ref(o);
    while (world.time().time() < 1.95) Frame(world);
    EXPECT_TRUE(ref);
    while (world.time().time() < 2.1) Frame(world);
    EXPECT_FALSE(ref);
}

TEST(RotateTest, SpinsHundredDegreesPerSecondAboutY) {
    World world;
    GameObject* coin = world.CreateObject("coin");
    // The 10 degree start shows that the spin adds to the placed angle: 10 + 100 * 1 s = 110. The
    // tilt of 30 about z must come through exactly.
    coin->SetLocalEulerAngles({0, 10, 30});
    coin->AddComponent<Rotate>();
    for (int i = 0; i < 60; ++i) Frame(world);
    // Start ran on the first frame, then 60 frame steps of 1/60 s.
    EXPECT_NEAR(coin->eulerAngles().y, 110, 1e-2);
    EXPECT_EQ(coin->eulerAngles().z, 30);
}

}  // namespace
}  // namespace ct
