#pragma once
// A bare world with its physics system, the way the game's engine sets them up, and the log
// kept off stderr. Every component type is registered for every test (AllComponents.cpp).
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace ct::test {

class PhysicsWorldFixture : public ::testing::Test {
protected:
    PhysicsWorldFixture() : physics(world) {
        world.AddSystem(&physics);
        world.SetService<PhysicsWorld>(&physics);
    }
    void SetUp() override { Log::SetEchoToStderr(false); }

    World world;
    PhysicsWorld physics;
};

}  // namespace ct::test
