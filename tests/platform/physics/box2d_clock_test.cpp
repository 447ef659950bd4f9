// Box2D's step profile is timed with the program's quiet timer, not the wall clock: the library's
// own calls bind to it. If a Box2D build stops letting the program stand in (a library linked with
// its own symbols bound inside), this fails and headless frames pay the clock reads again.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

TEST(Box2DClock, TheLibrarysStepReadsTheProgramsQuietTimer) {
    b2World world({0, 0});
    b2PolygonShape box;
    box.SetAsBox(0.2f, 0.4f);
    for (int i = 0; i < 300; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = {static_cast<float>(i % 20), static_cast<float>(i / 20)};
        def.linearVelocity = {1, 0.5f};
        world.CreateBody(&def)->CreateFixture(&box, 1);
    }
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60, 8, 3);
    // 300 bodies in 300 islands over 30 steps take well over a microsecond on any machine, so a
    // library timing itself would report more than zero here.
    const b2Profile& profile = world.GetProfile();
    EXPECT_EQ(profile.step, 0.0f);
    EXPECT_EQ(profile.solve, 0.0f);
    EXPECT_EQ(profile.collide, 0.0f);
}
