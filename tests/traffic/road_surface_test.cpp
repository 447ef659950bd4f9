// The drawn street of a map, checked pixel by pixel on the headless device.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "support/HeadlessRenderFixture.h"
#include "traffic/RoadSurface.h"

namespace ct::test {
namespace {

// Draws a surface with a fixed camera and reads single pixels back by world position. Draw has to
// run before At, since At uses the camera that Draw sets.
class RoadSurfaceTest : public HeadlessRenderFixture {
protected:
    // 90 pixels per unit, world (0, 0) at the image centre.
    void Draw(RoadSurface& surface) {
        // At 90 pixels per unit the 540 by 960 image shows 6 by about 10.7 units, so x runs from
        // -3 to 3 and sample points must stay inside that.
        draw->SetCamera(Camera2D({0, 0}, Camera2D::kDefaultOrthographicSize, {540, 960}));
        surface.DrawWorld(*draw);
        // The pixels are read only after this flush, when the queued drawing has been carried out.
        draw->Flush();
    }
    Color At(Vec2 world) {
        Vec2 s = draw->Camera().WorldToScreen(world);
        return Pixel(s.x, s.y);
    }
    World world;
};

TEST_F(RoadSurfaceTest, DrawsGrassPavementAsphaltMarkingsJunctionAndCrossing) {
    GameObject* map = world.CreateObject("map");
    auto* surface = map->AddComponent<RoadSurface>();
    surface->area = {6, 10};
    RoadSurface::Road horizontal;
    horizontal.points = {{-3, 0}, {3, 0}};
    // With a width of 1 the asphalt reaches 0.5 to each side of the centre line, and the pavement
    // adds 0.3 up to 0.8. The samples at 0.25, 0.43 and 0.65 therefore fall on asphalt, kerb line
    // and pavement.
    horizontal.width = 1;
    horizontal.pavement = 0.3f;
    horizontal.centerColor = "amber";
    // A copy, so both roads share width and pavement and differ only in direction and centre
    // colour.
    RoadSurface::Road vertical = horizontal;
    vertical.points = {{0, -5}, {0, 5}};
    vertical.centerColor = "white";
    surface->roads = {horizontal, vertical};
    // The junction covers the square of 0.5 around the origin where the roads cross. Without it,
    // the markings of both roads would run through the middle.
    surface->junctions = {{{0, 0}, {1, 1}}};
    surface->crossings = {{{0, 2}, {1, 0.5f}, 0}};
    world.RunFrame(1.0 / 60);  // Start builds the shapes
    Draw(*surface);

    const Color asphalt = RoadSurface::kAsphalt, pavement = RoadSurface::kPavement;
    const Color grass = RoadSurface::kGrass, amber = RoadSurface::kAmber, white = RoadSurface::kMarking;
    // Sample points in world units. Dashes are measured from the road's start at x = -3: 0.15
    // along lies on a dash, 0.42 along in the gap after it. The crossing at (0, 2) lies on the
    // vertical road, with a bar at x = 0 and bare asphalt at x = 0.1.
    const struct {
        Vec2 at;
        Color color;
        const char* what;
    } cases[] = {
        {{2, 3}, grass, "grass away from the roads"},
        {{2, 0.25f}, asphalt, "asphalt between the centre and the kerb"},
        {{2, 0.43f}, white, "kerb line near the edge"},
        {{2, 0.65f}, pavement, "pavement beside the road"},
        {{-3 + 0.15f, 0}, amber, "a dash of the amber centre line"},
        {{-3 + 0.42f, 0}, asphalt, "a gap between dashes"},
        {{0.1f, 0.1f}, asphalt, "the junction has no markings"},
        {{0.3f, 0.3f}, asphalt, "not even kerb lines"},
        {{0.0f, 2}, white, "a zebra bar"},
        {{0.1f, 2}, asphalt, "between zebra bars"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Color got = At(c.at);
        // Colours are compared with Near, not for equality, because the expected values are floats
        // and the image is read back from the device.
        EXPECT_TRUE(Near(got, c.color)) << Describe(got) << " expected " << Describe(c.color);
    }
}

TEST_F(RoadSurfaceTest, ReadsAuthoredFieldsAndFollowsTheMap) {
    RoadSurface::Register();
    const auto* type = ComponentRegistry::Instance().Find("RoadSurface");
    ASSERT_NE(type, nullptr);
    GameObject* map = world.CreateObject("map");
    auto* surface = map->AddComponent<RoadSurface>();
    const Json fields = Json::parse(R"({
        "roads": [{"points": [[-2, 0], [2, 0]], "width": 0.8, "lanes": 4, "centerLine": "solid",
                   "centerColor": "#ff0000", "pavement": 0.2}],
        "crossings": [{"center": [1, 0], "size": [0.8, 0.4], "rotation": 90}],
        "junctions": [{"center": [0, 0], "size": 0.8}],
        "background": "#102030", "area": [4, 4], "sortingOrder": -50})");
    // Each value goes through the reader registered under its key. The result of FindField is used
    // without a check, so every key in the JSON above must be a registered field.
    for (const auto& [key, value] : fields.items()) type->FindField(key)->read(*surface, value, FieldReader("t", key));
    ASSERT_EQ(surface->roads.size(), 1u);
    EXPECT_EQ(surface->roads[0].lanes, 4);
    EXPECT_EQ(surface->roads[0].centerLine, "solid");
    // The JSON gives this size as the single number 0.8, which stands for a square.
    EXPECT_EQ(surface->junctions[0].size, Vec2(0.8f, 0.8f));
    EXPECT_EQ(surface->crossings[0].rotation, 90);
    EXPECT_EQ(surface->sortingOrder, -50);

    // A map placed elsewhere draws its street there.
    map->SetPosition({1, 1, 0});
    // No frame has run in this test, so the street must be drawn correctly without Start having
    // been called.
    Draw(*surface);
    // With the map at (1, 1) the road runs along y = 1 from x = -1 to 3. Four lanes on a width of
    // 0.8 are 0.2 each, which puts a lane line at y = 1.2. The 4 by 4 background reaches up to y =
    // 3, so 2.8 is still inside it.
    EXPECT_TRUE(Near(At({-0.5f, 1.0f}), Color(1, 0, 0))) << "solid centre line, moved with the map";
    EXPECT_TRUE(Near(At({-0.5f, 2.8f}), Color(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f))) << "background";
    EXPECT_TRUE(Near(At({-0.9f, 1.2f}), RoadSurface::kMarking)) << "a lane line of a four-lane road";
}

TEST_F(RoadSurfaceTest, DrawsTheMarksOfTheRulesOnTheirLanes) {
    // An eastbound lane (y = -0.2) with a stop line at x = -0.63 and a speed zone's chevrons
    // pointing east between x = -2.5 and -2; the westbound lane stays plain.
    RoadSurface::Register();
    GameObject* map = world.CreateObject("map");
    auto* surface = map->AddComponent<RoadSurface>();
    // The rotation of -90 swaps the sides of each mark. The stop line's 0.36 then lies across the
    // lane, from y = -0.38 to -0.02, and its 0.06 along it, from x = -0.66 to -0.6. That is why
    // the sample at y = -0.05 is white and the one at x = -0.75 is asphalt.
    const Json fields = Json::parse(R"({
        "roads": [{"points": [[-3, 0], [3, 0]], "width": 0.8, "centerLine": "none"}],
        "markings": [{"kind": "stop_line", "center": [-0.63, -0.2], "size": [0.36, 0.06], "rotation": -90},
                     {"kind": "boost", "center": [-2.25, -0.2], "size": [0.34, 0.5], "rotation": -90}]})");
    const auto* type = ComponentRegistry::Instance().Find("RoadSurface");
    for (const auto& [key, value] : fields.items()) type->FindField(key)->read(*surface, value, FieldReader("t", key));
    ASSERT_EQ(surface->markings.size(), 2u);
    world.RunFrame(1.0 / 60);
    Draw(*surface);
    const struct {
        Vec2 at;
        Color color;
        const char* what;
    } cases[] = {
        {{-0.63f, -0.2f}, RoadSurface::kMarking, "the stop line across the lane"},
        {{-0.63f, -0.05f}, RoadSurface::kMarking, "the whole lane wide"},
        {{-0.63f, 0.2f}, RoadSurface::kAsphalt, "not over the other lane"},
        {{-0.75f, -0.2f}, RoadSurface::kAsphalt, "thin along the lane"},
        {{-2.25f, 0.2f}, RoadSurface::kAsphalt, "only on its own lane"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Color got = At(c.at);
        EXPECT_TRUE(Near(got, c.color)) << Describe(got) << " expected " << Describe(c.color);
    }
    // Three chevrons cross the lane's middle, each pointing east: its tip there lies east of
    // where its arms meet the lane's edges.
    auto chevronsAcross = [&](float y) {
        // Scans from west to east and notes each x where the boost colour begins, so every chevron
        // counts once however thick it is. The step of 0.005 units is under half a pixel, so no
        // pixel is skipped.
        std::vector<float> starts;
        bool in = false;
        for (float x = -2.6f; x <= -1.9f; x += 0.005f) {
            const bool now = Near(At({x, y}), RoadSurface::kBoost);
            if (now && !in) starts.push_back(x);
            in = now;
        }
        return starts;
    };
    // y = -0.2 is the middle of the lane, and y = -0.33 lies near the end of the arms, which reach
    // to -0.37.
    const auto middle = chevronsAcross(-0.2f), edge = chevronsAcross(-0.33f);
    ASSERT_EQ(middle.size(), 3u);
    ASSERT_EQ(edge.size(), 3u);
    // Chevrons are paired by order from the west. The margin of 0.05 units is 4.5 pixels, more
    // than rounding to pixels can cause; arrows pointing west would give a smaller middle value
    // and fail.
    for (size_t i = 0; i < 3; ++i) EXPECT_GT(middle[i], edge[i] + 0.05f) << "chevron " << i;

    // An unknown kind is a data error naming the field.
    RoadSurface other;
    EXPECT_THROW(type->FindField("markings")->read(other, Json::parse(R"([{"kind": "calm", "center": [0, 0]}])"),
                                                   FieldReader("t", "markings")),
                 DataError);
}

}  // namespace
}  // namespace ct::test
