// The map's road network: path strings turned into path records when the map wakes.
#include <gtest/gtest.h>

#include "RoadFixture.h"

namespace ct::test {
namespace {

class RoadNetworkTest : public RoadFixture {};

// One path string of the form begin,end,corner,direction, with the record it should turn into. A
// corner of (0, 0) stands for a corner name that matched no edge point.
struct PathCase {
    const char* text;
    bool hasBegin, hasEnd;
    Vec2 corner;
    int direction;
};

TEST_F(RoadNetworkTest, PathStringsBecomeRecords) {
    const PathCase cases[] = {
        {"P,Q,0,0", true, true, {0, 0}, 0},
        {"P,Q,AUT,0", true, true, {0, 0}, 0},
        {"P,Q,E1,2", true, true, {3, 4}, 2},
        {"P,Q,AUT,1", true, true, {0, 0}, 1},
        {"P,Q,AUT,", true, true, {0, 0}, 0},       // empty direction
        {"P,Q,AUT,left", true, true, {0, 0}, 0},   // not a number
        {"P,Q,AUT,2x", true, true, {0, 0}, 0},     // not wholly a number
        {"P,Q,AUT,+2", true, true, {0, 0}, 2},
        {"P,Q,AUT,1,extra,7", true, true, {0, 0}, 1},  // fields after the fourth are ignored
        {"P,Nowhere,NoCorner,1", true, false, {0, 0}, 1},  // unknown names leave references empty
    };
    std::vector<std::string> strings;
    for (const auto& c : cases) strings.push_back(c.text);
    // E1 is the one edge point on this map, so the corner fields 0, AUT and NoCorner all end at
    // (0, 0), while E1 gives (3, 4). No entry points are passed, since this test looks at paths
    // alone.
    Traffic* traffic = BuildMap({{"P", {0, 0}}, {"Q", {5, 5}}}, strings, {}, {{"E1", {3, 4}}});

    // Strings and records are matched by index below, so a dropped or extra record has to stop the
    // test here.
    ASSERT_EQ(traffic->pathsStructured.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        const path& p = *traffic->pathsStructured[i];
        EXPECT_EQ(bool(p._begin), cases[i].hasBegin);
        EXPECT_EQ(bool(p._end), cases[i].hasEnd);
        // The references may be empty, as for "Nowhere", so the name is read only when there is an
        // object behind it.
        if (p._begin) {
            EXPECT_EQ(p._begin->name(), "P");
        }
        if (p._end) {
            EXPECT_EQ(p._end->name(), "Q");
        }
        EXPECT_EQ(p._corner, cases[i].corner);
        EXPECT_EQ(p.direction, cases[i].direction);
        // This holds for the E1 case too: a corner that was found does not clear the flag.
        EXPECT_TRUE(p.automatic_corner) << "every built path turns through a computed corner";
    }
}

TEST_F(RoadNetworkTest, KeepsOrderAndResolvesEntryPoints) {
    // Both paths leave S, so only their order tells them apart. X names no waypoint; its slot is
    // kept empty, which leaves each resolved entry at the same index as its name in the list.
    Traffic* traffic = BuildMap({{"S", {0, 0}}, {"A", {1, 0}}, {"B", {0, 1}}}, {"S,A,0,0", "S,B,AUT,1"}, {"S", "B", "X"});
    ASSERT_EQ(traffic->pathsStructured.size(), 2u);
    EXPECT_EQ(traffic->pathsStructured[0]->_end->name(), "A");
    EXPECT_EQ(traffic->pathsStructured[1]->_end->name(), "B");
    ASSERT_EQ(traffic->startPointsStructured.size(), 3u);
    EXPECT_EQ(traffic->startPointsStructured[0]->name(), "S");
    EXPECT_EQ(traffic->startPointsStructured[1]->name(), "B");
    EXPECT_FALSE(traffic->startPointsStructured[2]) << "an unknown entry name stays empty";
}

TEST_F(RoadNetworkTest, EmptyListAndShortStrings) {
    Traffic* empty = BuildMap({{"S", {0, 0}}}, {});
    EXPECT_TRUE(empty->pathsStructured.empty());

    // Capturing starts after the first build, so the single line expected below comes from the
    // rebuild alone.
    Log::StartCapture();
    // S is a real waypoint, so the empty _begin checked below comes from the missing fields and
    // not from a failed name lookup. BuildNetwork is called by hand because the map has already
    // woken.
    empty->paths = {"S,S"};
    empty->BuildNetwork();
    auto lines = Log::StopCapture();
    ASSERT_EQ(empty->pathsStructured.size(), 1u) << "still one record per string";
    EXPECT_FALSE(empty->pathsStructured[0]->_begin) << "a broken string must never start a route";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Traffic: path string \"S,S\" has fewer than four fields");
}

}  // namespace
}  // namespace ct::test
