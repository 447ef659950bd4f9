#pragma once
// The drawn street of a map: grass, pavements, asphalt with a darker edge, white kerb lines,
// centre and lane lines, plain asphalt junction squares, zebra crossings and the marks of the
// rules (stop lines, speed-zone chevrons), all from authored data. The shapes are built once at start as small convex pieces in the map's own frame;
// a frame only places them (again only when the map moved) and fills them.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/WorldDrawable.h"

namespace ct {

class RoadSurface : public WorldDrawable {
public:
    struct Road {
        std::vector<Vec2> points;             // centre line, map-local
        float width = 1.0f;                   // asphalt width
        int lanes = 2;
        std::string centerLine = "dashed";    // "dashed", "solid" or "none"
        std::string centerColor = "white";    // "white", "amber" or "#rrggbb"
        float pavement = 0.0f;                // pavement width on each side
    };
    struct Crossing {
        Vec2 center;
        Vec2 size{1.0f, 0.5f};                // x across the road (the walk), y along it
        float rotation = 0;                   // degrees, counter-clockwise
    };
    struct Junction {
        Vec2 center;
        Vec2 size{1.0f, 1.0f};
    };
    // A mark a rule puts on a lane. Local +y is the direction of travel: x is across the lane.
    //  "stop_line"  a white bar where cars must stop (at lights and stop signs)
    //  "boost"      amber chevrons pointing the way: a speed zone
    struct Marking {
        std::string kind;
        Vec2 center;
        Vec2 size{0.4f, 0.06f};
        float rotation = 0;                   // degrees, counter-clockwise
    };

    // The street's palette.
    static constexpr Color kAsphalt{0x4a / 255.0f, 0x4d / 255.0f, 0x52 / 255.0f};
    static constexpr Color kAsphaltEdge{0x3b / 255.0f, 0x3e / 255.0f, 0x42 / 255.0f};
    static constexpr Color kPavement{0xc9 / 255.0f, 0xc3 / 255.0f, 0xb8 / 255.0f};
    static constexpr Color kPavementEdge{0xad / 255.0f, 0xa6 / 255.0f, 0x9a / 255.0f};
    static constexpr Color kMarking{0.96f, 0.96f, 0.94f};
    static constexpr Color kAmber{0.98f, 0.75f, 0.18f};
    static constexpr Color kGrass{0x86 / 255.0f, 0xc0 / 255.0f, 0x62 / 255.0f};
    static constexpr Color kBoost{1.0f, 0.62f, 0.1f};

    std::vector<Road> roads;
    std::vector<Crossing> crossings;
    std::vector<Junction> junctions;
    std::vector<Marking> markings;
    Color background = kGrass;
    Vec2 area{0, 0};                          // grass rectangle centred on the map; 0 = none

    RoadSurface() { sortingOrder = -100; }    // under everything else of the map

    static void Register();

    void Start() override;
    void DrawWorld(Draw2D& draw) override;
    uint64_t DrawStamp() const override;

    // One filled convex piece (triangle or quad), map-local.
    struct Piece {
        Color color;
        std::vector<Vec2> points;
    };
    // Builds the pieces from the authored data (Start does this; call again after editing).
    void Rebuild();
    const std::vector<Piece>& pieces() const { return pieces_; }

    // Whether a world point lies on the asphalt of a road or a junction (pavements are not).
    bool OnRoadway(Vec2 worldPoint) const;
    // Whether the straight walk from a to b (world points) steps onto the asphalt.
    bool CrossesRoadway(Vec2 a, Vec2 b) const;

    // The line `offset` to the left of `points` (negative: to the right), mitred at corners.
    static std::vector<Vec2> OffsetLine(const std::vector<Vec2>& points, float offset);

private:
    void AddStroke(const std::vector<Vec2>& points, float width, Color color);
    void AddDashes(const std::vector<Vec2>& points, float width, float dash, float gap, Color color);
    void AddRect(Vec2 center, Vec2 size, float rotationDeg, Color color);
    void AddMarking(const Marking& m);
    void Place();

    std::vector<Piece> pieces_;
    std::vector<Piece> placed_;               // pieces_ in world space
    Affine2D placedWith_{};
    bool built_ = false;
    uint64_t builds_ = 0;                     // Rebuild calls, for the draw stamp
    bool placedValid_ = false;
};

}  // namespace ct
