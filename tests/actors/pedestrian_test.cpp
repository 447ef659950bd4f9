// People: the walk over the network (never back to a visited place, the end of a walk),
// the walking direction, the look-ahead for cars with its penalty, and the walking frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/ActorsFixture.h"
#include "platform/render/SpriteCache.h"

namespace ct::test {
namespace {

using PedestrianTest = ActorsFixture;

// The second node named B carries the trap: the walker must tell visited places by name, not by
// object, or it would walk down to it. Up to 720 steps are run, and the test notes which nodes the
// walker heads for and how low it gets.
TEST_F(PedestrianTest, WalksOnlyToNewPlacesAndLeavesWhereNoneIsLeft) {
    // A <-> B, B -> a second node also called "B", B -> C: the way back and the
    // same-named node are both places already seen, so the only walk is A, B, C.
    PedestrianNode* a = Node("A", {0, 0});
    PedestrianNode* b = Node("B", {1, 0});
    PedestrianNode* alias = Node("B", {1, -1});
    PedestrianNode* c = Node("C", {1, 1});
    Link(a, b);
    Link(b, a);
    Link(b, alias);
    Link(b, c);
    Person p = MakePerson("walker", a);
    // This reference turns false once the person is destroyed, so the loop can stop before it
    // reads the walker or root through pointers that are no longer valid.
    Ref<GameObject> alive(p.root);

    std::vector<PedestrianNode*> headedFor;
    float lowestY = 0;
    for (int i = 0; i < 60 * 12 && alive; ++i) {
        Step();
        if (!alive) break;
        PedestrianNode* next = p.walker->nextnode.get();
        // A target is noted only when it differs from the last one, so a walk of many frames
        // toward B adds a single entry and the list can be compared with B, C.
        if (next && (headedFor.empty() || headedFor.back() != next)) headedFor.push_back(next);
        // A, B and C have y of 0 or more and the second B lies at -1, so a clearly negative y
        // would betray a walk toward it even if the target list missed it.
        lowestY = std::min(lowestY, p.root->position().y);
    }
    EXPECT_FALSE(alive) << "the walk ends at C";
    EXPECT_EQ(headedFor, (std::vector<PedestrianNode*>{b, c}));
    EXPECT_GE(lowestY, -0.001f) << "never walked to the second B";
}

// With no link to follow from its start node, the person has nowhere to go and must be gone within
// two steps.
TEST_F(PedestrianTest, StartWithoutLinksEndsAtOnce) {
    Person p = MakePerson("lonely", Node("dead_end", {0, 0}));
    Ref<GameObject> alive(p.root);
    Step();
    Step();
    EXPECT_FALSE(alive);
}

TEST_F(PedestrianTest, AimsInsideTheSquareOfTheNextNode) {
    PedestrianNode* a = Node("A", {0, 0});
    PedestrianNode* wide = Node("wide", {3, 2}, 0.5f);
    Link(a, wide);
    for (int i = 0; i < 20; ++i) {
        Person p = MakePerson("p" + std::to_string(i), a);
        Step();
        const Vec2 d = p.walker->destination;
        EXPECT_GE(d.x, 2.75f);
        EXPECT_LE(d.x, 3.25f);
        EXPECT_GE(d.y, 1.75f);
        EXPECT_LE(d.y, 2.25f);
    }
}

// Directions are numbered 0 up, 1 right, 2 down, 3 left. For (2, 1) the sideways part is larger
// and positive, giving 1; for (-1, 1) the parts are equal, so sideways wins and the sign of x
// gives 3.
TEST(PedestrianDirection, DominantAxisWinsTiesGoSideways) {
    const struct { Vec2 from, to; int expected; } cases[] = {
        {{0, 0}, {0, 1}, 0},    // straight up
        {{0, 0}, {0, -1}, 2},   // straight down
        {{0, 0}, {2, 1}, 1},    {{0, 0}, {-2, 1}, 3},
        {{0, 0}, {1, 1}, 1},    // exact diagonals are horizontal
        {{0, 0}, {-1, -1}, 3},
        {{0, 0}, {-1, 1}, 3},
        {{0, 0}, {0, 0}, 3},    // standing on the spot: not to the right
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pedestrian::GetDirection(c.from, c.to), c.expected) << c.to.x << "," << c.to.y;
}

// The two rows at 0.15 and 0.25 bracket the reach of the look-ahead: the nearer car stops the
// person, the farther one does not. Offsets are relative to the person, and x is the car's left
// edge except in the beside row, where it is the centre.
TEST_F(PedestrianTest, LooksAheadForCarsOnly) {
    // The person walks right along y = 0; the car's body is 0.25 wide and 0.5 long.
    const struct { const char* what; Vec2 carNearEdge; bool heldOnRed; bool walks; int penalties; } cases[] = {
        {"car 0.15 ahead", {0.15f, 0}, false, false, 1},
        {"car already over the person", {-0.125f, 0}, false, false, 1},
        {"car 0.25 ahead", {0.25f, 0}, false, true, 0},
        {"car behind", {-0.4f, 0}, false, true, 0},
        {"car beside", {0.0f, 0.3f}, false, true, 0},
        {"held at a red crossing, car ahead", {0.15f, 0}, true, false, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Scenes stand 20 apart, so cars left over from earlier rows are out of reach of the
        // person under test.
        const Vec2 origin{20.0f * n, 0};
        ++n;
        PedestrianNode* from = Node("from" + std::to_string(n), origin);
        PedestrianNode* to = Node("to" + std::to_string(n), origin + Vec2{5, 0});
        Link(from, to);
        // The beside car stands with its lower end 0.05 above the walking line.
        const Vec2 centre = c.carNearEdge.y > 0 ? origin + Vec2{c.carNearEdge.x, c.carNearEdge.y}
                                               : origin + Vec2{c.carNearEdge.x + 0.125f, 0};
        auto car = MakeCar("car" + std::to_string(n), centre);
        // The table's distances hold only while the car stands still, so its controller is
        // switched off before the first step.
        car.controller->SetEnabled(false);
        Person p = MakePerson("p" + std::to_string(n), from);
        p.walker->isStayingOnRed = c.heldOnRed;
        Step();  // first look
        EXPECT_EQ(p.walker->move, c.walks && !c.heldOnRed);
        const float x0 = p.root->position().x;
        Run(0.4);  // until just before the next look
        // One look at a blocking car costs exactly one penalty. The person held at red has a car
        // equally near, yet gets none.
        EXPECT_EQ(Penalties(car.root, "crossing"), c.penalties);
        if (c.walks)
            EXPECT_GT(p.root->position().x, x0 + 0.05f);
        else
            EXPECT_FLOAT_EQ(p.root->position().x, x0);
    }
}

// The test times the gaps between sprite changes. At speed 0.25 the wait is 0.025 / 0.25 = 0.1 s,
// at 0.5 it is 0.05 s; a change comes one frame later, making 0.11 s and 0.06 s.
TEST_F(PedestrianTest, WalkingFramesLastATenthOfASecondOverSpeed) {
    const double dt = 0.01;
    for (float speed : {0.25f, 0.5f}) {
        SCOPED_TRACE(speed);
        PedestrianNode* from = Node("from", {speed * 100, 0});
        PedestrianNode* to = Node("to", {speed * 100 + 20, 0});
        Link(from, to);
        Person p = MakePerson("p", from);
        p.walker->speed = speed;
        // The three pictures differ, so a step to the next frame shows up as a changed sprite.
        p.animation->right = {SpriteCache::Get("sprites/map/ped_right_0.svg"),
                              SpriteCache::Get("sprites/map/ped_right_1.svg"),
                              SpriteCache::Get("sprites/map/ped_right_2.svg")};
        p.animation->idle[1] = SpriteCache::Get("sprites/map/ped_idle_right.svg");
        Step(dt);
        Step(dt);
        std::vector<double> changes;
        Sprite shown = p.renderer->sprite;
        for (double t = 0; t < 2; t += dt) {
            Step(dt);
            if (!(p.renderer->sprite == shown)) {
                changes.push_back(t);
                shown = p.renderer->sprite;
                EXPECT_FALSE(shown == p.animation->idle[1]) << "walking shows walking frames";
            }
        }
        ASSERT_GT(changes.size(), 4u);
        const double expected = 0.025 / speed + dt;  // the wait plus one frame
        // The first gap is left out, and the tolerance is just over one frame because changes are
        // seen only at whole steps.
        for (size_t i = 2; i < changes.size(); ++i)
            EXPECT_NEAR(changes[i] - changes[i - 1], expected, dt * 1.01) << i;
        // Both rounds use the same object names, so this scene is cleared away before the next
        // speed is set up.
        Destroy(p.root);
        Destroy(&from->gameObject());
        Destroy(&to->gameObject());
        Step(dt);
    }
}

// The idle pictures are stored in the order of the direction numbers: up, right, down, left. A
// person held on red still turns toward its next node, here straight up, so entry 0 must show.
TEST_F(PedestrianTest, StandingPersonShowsTheIdlePictureOfItsDirection) {
    PedestrianNode* from = Node("from", {0, 0});
    PedestrianNode* up = Node("up", {0, 3});
    Link(from, up);
    Person p = MakePerson("p", from);
    p.animation->idle = {SpriteCache::Get("sprites/map/ped_idle_up.svg"),
                         SpriteCache::Get("sprites/map/ped_idle_right.svg"),
                         SpriteCache::Get("sprites/map/ped_idle_down.svg"),
                         SpriteCache::Get("sprites/map/ped_idle_left.svg")};
    p.walker->isStayingOnRed = true;
    Run(0.2);
    EXPECT_EQ(p.walker->direction, 0);
    EXPECT_EQ(p.animation->currentDirection(), 0);
    EXPECT_TRUE(p.renderer->sprite == p.animation->idle[0]);
}

}  // namespace
}  // namespace ct::test
