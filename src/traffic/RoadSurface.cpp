/*
 * Turns authored roads, crossings, junctions and markings into coloured convex pieces, and answers
 * whether points lie on the asphalt. The registered readers check the data and fill the lists;
 * Rebuild turns these into map-local pieces, and DrawWorld has Place carry them into world space
 * before filling them. The order in which Rebuild adds pieces is the paint order, with later
 * pieces covering earlier ones. The roadway queries work on the authored lists and not on the
 * pieces, so they follow an edit even before the next Rebuild.
 */
#include "traffic/RoadSurface.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/render/Draw2D.h"
#include "platform/render/Mesh2D.h"
#include "platform/render/StrokeGeometry.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

namespace {

// Marking sizes in world units (cars are about 0.5 long).
constexpr float kEdgeWidth = 0.035f;       // darker rim of the asphalt and the pavement
constexpr float kKerbInset = 0.07f;        // white kerb line, inside the asphalt edge
constexpr float kKerbWidth = 0.025f;
constexpr float kCenterWidth = 0.04f;
constexpr float kLaneWidth = 0.025f;
constexpr float kDash = 0.3f, kGap = 0.25f;
constexpr float kLaneDash = 0.2f, kLaneGap = 0.3f;
constexpr float kZebraStripe = 0.09f;
constexpr float kChevronPitch = 0.16f;     // speed-zone chevrons, along the lane
constexpr float kChevronStroke = 0.045f;

const char* const kMarkingKinds[] = {"stop_line", "boost"};

// Two palette names are matched here; other text goes to the ordinary colour reader as a JSON
// string, so a bad colour is reported through `r`.
Color ColorNamed(const std::string& name, const FieldReader& r) {
    if (name == "white") return RoadSurface::kMarking;
    if (name == "amber") return RoadSurface::kAmber;
    Color c;
    ReadField(Json(name), c, r);
    return c;
}

// Road and pavement widths, in world units.
constexpr Limits kRoadWidths{0, 100};

// Only the points are required. A key that is left out keeps the default that Road gives it.
void ReadRoad(const Json& j, RoadSurface::Road& road, const FieldReader& r) {
    if (!j.is_object()) r.Fail("expected a road {points, width, lanes, centerLine, pavement}");
    if (!j.contains("points")) r.Fail("a road needs its points");
    // Within the map's reach: a road runs to its far ends one dash at a time.
    ReadField(j["points"], road.points, r.Child("points"), kCoordinateLimits);
    // A single point has no segment, so there would be no direction to stroke or offset along.
    if (road.points.size() < 2) r.Child("points").Fail("a road needs at least two points");
    if (j.contains("width")) ReadField(j["width"], road.width, r.Child("width"), kRoadWidths);
    if (j.contains("lanes")) ReadField(j["lanes"], road.lanes, r.Child("lanes"), Limits{1, 16});
    if (j.contains("centerLine")) {
        ReadField(j["centerLine"], road.centerLine, r.Child("centerLine"));
        if (road.centerLine != "dashed" && road.centerLine != "solid" && road.centerLine != "none")
            r.Child("centerLine").Fail("expected \"dashed\", \"solid\" or \"none\"");
    }
    if (j.contains("centerColor")) {
        ReadField(j["centerColor"], road.centerColor, r.Child("centerColor"));
        ColorNamed(road.centerColor, r.Child("centerColor"));  // fails early on a bad colour
    }
    if (j.contains("pavement")) ReadField(j["pavement"], road.pavement, r.Child("pavement"), kRoadWidths);
}

// A size written as one number (a square) or [w, h].
void ReadSize(const Json& j, Vec2& out, const FieldReader& r) {
    const Limits sizes{0, kLargestCoordinate};
    if (j.is_number()) {
        ReadField(j, out.x, r, sizes);
        out.y = out.x;
        return;
    }
    ReadField(j, out, r, sizes);
}

}  // namespace

void RoadSurface::Register() {
    ComponentRegistry::Instance()
        .Add<RoadSurface>("RoadSurface")
        .Custom("roads",
                [](RoadSurface& s, const Json& j, const FieldReader& r) {
                    if (!j.is_array()) r.Fail("expected a list of roads");
                    // Assigning fresh entries, instead of resizing, drops what an earlier read
                    // left behind, so optional keys missing from the new data fall back to their
                    // defaults.
                    s.roads.assign(j.size(), {});
                    for (size_t i = 0; i < j.size(); ++i) ReadRoad(j[i], s.roads[i], r.Index(i));
                })
        .Custom("crossings",
                [](RoadSurface& s, const Json& j, const FieldReader& r) {
                    if (!j.is_array()) r.Fail("expected a list of crossings");
                    s.crossings.assign(j.size(), {});
                    for (size_t i = 0; i < j.size(); ++i) {
                        const FieldReader at = r.Index(i);
                        if (!j[i].is_object() || !j[i].contains("center")) at.Fail("expected {center, size, rotation}");
                        ReadField(j[i]["center"], s.crossings[i].center, at.Child("center"), kCoordinateLimits);
                        if (j[i].contains("size")) ReadSize(j[i]["size"], s.crossings[i].size, at.Child("size"));
                        if (j[i].contains("rotation"))
                            ReadField(j[i]["rotation"], s.crossings[i].rotation, at.Child("rotation"));
                    }
                })
        .Custom("junctions",
                [](RoadSurface& s, const Json& j, const FieldReader& r) {
                    if (!j.is_array()) r.Fail("expected a list of junctions");
                    s.junctions.assign(j.size(), {});
                    for (size_t i = 0; i < j.size(); ++i) {
                        const FieldReader at = r.Index(i);
                        if (!j[i].is_object() || !j[i].contains("center")) at.Fail("expected {center, size}");
                        ReadField(j[i]["center"], s.junctions[i].center, at.Child("center"), kCoordinateLimits);
                        if (j[i].contains("size")) ReadSize(j[i]["size"], s.junctions[i].size, at.Child("size"));
                    }
                })
        .Custom("markings",
                [](RoadSurface& s, const Json& j, const FieldReader& r) {
                    if (!j.is_array()) r.Fail("expected a list of markings");
                    s.markings.assign(j.size(), {});
                    for (size_t i = 0; i < j.size(); ++i) {
                        const FieldReader at = r.Index(i);
                        if (!j[i].is_object() || !j[i].contains("kind") || !j[i].contains("center"))
                            at.Fail("expected {kind, center, size, rotation}");
                        Marking& m = s.markings[i];
                        ReadField(j[i]["kind"], m.kind, at.Child("kind"));
                        // An unknown kind has to be refused here, because AddMarking matches the
                        // same two names and draws nothing for another one.
                        if (std::find(std::begin(kMarkingKinds), std::end(kMarkingKinds), m.kind) ==
                            std::end(kMarkingKinds))
                            at.Child("kind").Fail("expected \"stop_line\" or \"boost\"");
                        ReadField(j[i]["center"], m.center, at.Child("center"));
                        if (j[i].contains("size")) ReadSize(j[i]["size"], m.size, at.Child("size"));
                        if (j[i].contains("rotation")) ReadField(j[i]["rotation"], m.rotation, at.Child("rotation"));
                    }
                })
        .Field("background", &RoadSurface::background)
        .Field("area", &RoadSurface::area, Limits{0, 2 * kLargestCoordinate})
        .Custom("sortingOrder",
                [](RoadSurface& s, const Json& j, const FieldReader& r) { ReadField(j, s.sortingOrder, r); });
}

void RoadSurface::Start() { Rebuild(); }

// An inner point moves along the averaged normal of its two segments, lengthened by 1 / cosHalf so
// that the line keeps its distance from both. Points (0,0), (1,0), (1,1) with offset 0.1 give
// (0,0.1), (0.9,0.1), (0.9,1): at the right-angle bend cosHalf is about 0.707 and scale about
// 1.414.
std::vector<Vec2> RoadSurface::OffsetLine(const std::vector<Vec2>& points, float offset) {
    std::vector<Vec2> out;
    const size_t n = points.size();
    // Without a segment there is no normal. Returning early also keeps the unsigned n - 2 below
    // from wrapping.
    if (n < 2) return points;
    auto leftNormal = [&](size_t i) {  // of segment i -> i+1
        Vec2 d = (points[i + 1] - points[i]).Normalized();
        return Vec2{-d.y, d.x};
    };
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 normal;
        float scale = 1;
        if (i == 0) {
            normal = leftNormal(0);
        } else if (i == n - 1) {
            normal = leftNormal(n - 2);
        } else {
            Vec2 a = leftNormal(i - 1), b = leftNormal(i);
            normal = (a + b).Normalized();
            // Both vectors have length 1, so the dot product is the cosine of half the bend. It
            // falls to 0.25 at a bend of about 151 degrees.
            float cosHalf = Vec2::Dot(normal, a);
            // A mitre that would spike out past four offsets is cut short.
            scale = cosHalf > 0.25f ? 1.0f / cosHalf : 4.0f;
        }
        out.push_back(points[i] + normal * (offset * scale));
    }
    return out;
}

void RoadSurface::AddStroke(const std::vector<Vec2>& points, float width, Color color) {
    Mesh2D mesh;
    StrokeGeometry::Build(points, width, false, mesh);
    // Each index triple becomes a piece of its own with copied points, so the temporary mesh can
    // go. The `i + 2` bound ignores an incomplete last triple.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        pieces_.push_back({color, {mesh.points[mesh.indices[i]], mesh.points[mesh.indices[i + 1]],
                                   mesh.points[mesh.indices[i + 2]]}});
}

void RoadSurface::AddDashes(const std::vector<Vec2>& points, float width, float dash, float gap, Color color) {
    for (const auto& piece : StrokeGeometry::SplitDashes(points, dash, gap)) AddStroke(piece, width, color);
}

void RoadSurface::AddRect(Vec2 center, Vec2 size, float rotationDeg, Color color) {
    const Vec2 h = size * 0.5f;
    Piece p{color, {}};
    // The corners run around the rectangle, as a polygon outline needs. Each is rotated before the
    // centre is added, so the rectangle turns about its own centre and not about the map's origin.
    for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
        p.points.push_back(center + corner.Rotated(rotationDeg));
    pieces_.push_back(std::move(p));
}

void RoadSurface::Rebuild() {
    // A draw may already have built the pieces before Start does; clearing keeps a repeated build
    // from stacking a second set.
    pieces_.clear();
    if (area.x > 0 && area.y > 0) AddRect({0, 0}, area, 0, background);

    // Layer by layer over all roads, so that where roads meet the later layers of one road
    // are never hidden by the earlier layers of another.
    for (const Road& road : roads) {
        if (road.pavement <= 0) continue;
        const float outer = road.width + 2 * road.pavement;
        // The rim is the part of the wider stroke that the narrower one leaves uncovered. Width 1
        // with pavement 0.2 gives strokes of 1.4 and 1.33, so 0.035 shows on each side; the
        // asphalt later covers the middle.
        AddStroke(road.points, outer, kPavementEdge);
        AddStroke(road.points, outer - 2 * kEdgeWidth, kPavement);
    }
    for (const Road& road : roads) {
        AddStroke(road.points, road.width, kAsphaltEdge);
        // On a road narrower than 0.07 the two rims would use up more than the width, so the inner
        // stroke stops at 0 instead of going negative.
        AddStroke(road.points, std::max(road.width - 2 * kEdgeWidth, 0.0f), kAsphalt);
    }
    for (const Road& road : roads) {
        const float half = road.width * 0.5f;
        // A road no wider than 0.28 goes without kerb lines. At width 1 they run 0.43 to either
        // side of the centre line.
        if (half > kKerbInset * 2) {
            AddStroke(OffsetLine(road.points, half - kKerbInset), kKerbWidth, kMarking);
            AddStroke(OffsetLine(road.points, -(half - kKerbInset)), kKerbWidth, kMarking);
        }
        // Lane lines between the lanes of one direction; the centre line is authored apart.
        for (int k = 1; k < road.lanes; ++k) {
            const float offset = -half + road.width * float(k) / float(road.lanes);
            // The offsets go from the right edge to the left: width 1 with 4 lanes gives -0.25, 0
            // and 0.25. The one in the middle is left to centerLine, and the tolerance absorbs
            // float rounding. Two lanes therefore get no lane line at all.
            if (std::fabs(offset) < 1e-4f) continue;
            AddDashes(OffsetLine(road.points, offset), kLaneWidth, kLaneDash, kLaneGap, kMarking);
        }
        // The colour is stored as text and parsed on each build; a value set from code instead of
        // data is first checked here.
        const Color centre = ColorNamed(road.centerColor, FieldReader("", "centerColor"));
        if (road.centerLine == "dashed")
            AddDashes(road.points, kCenterWidth, kDash, kGap, centre);
        else if (road.centerLine == "solid")
            AddStroke(road.points, kCenterWidth, centre);
    }
    // Junctions: plain asphalt over every marking that runs into them.
    for (const Junction& j : junctions) AddRect(j.center, j.size, 0, kAsphalt);

    // Zebra crossings: white bars along the road, spread across it.
    for (const Crossing& c : crossings) {
        // The bars are spaced to fill the walk evenly. A size.x of 1.0 fits 5 bars, pitch 0.2,
        // centred at -0.4, -0.2, 0, 0.2 and 0.4. The minimum of one bar also keeps the pitch from
        // dividing by zero.
        const int bars = std::max(1, int(std::floor(c.size.x / (2 * kZebraStripe))));
        const float pitch = c.size.x / float(bars);
        for (int i = 0; i < bars; ++i) {
            const float x = -c.size.x * 0.5f + pitch * (float(i) + 0.5f);
            AddRect(c.center + Vec2{x, 0}.Rotated(c.rotation), {kZebraStripe, c.size.y}, c.rotation, kMarking);
        }
    }
    // Rule marks come last, so neither junction asphalt nor zebra bars can cover them.
    for (const Marking& m : markings) AddMarking(m);
    built_ = true;
    ++builds_;
    // The map may not have moved since the last draw, and on an equal matrix alone Place would
    // keep the old pieces.
    placedValid_ = false;
}

uint64_t RoadSurface::DrawStamp() const {
    const Affine2D m = gameObject().WorldMatrix();
    // Mixes in what the placed pieces depend on: the build count for their shapes and the six
    // matrix values for where they lie.
    return StampMixer().Add(builds_).Add(m.a).Add(m.b).Add(m.c).Add(m.d).Add(m.tx).Add(m.ty).Done();
}

void RoadSurface::AddMarking(const Marking& m) {
    auto local = [&](Vec2 p) { return m.center + p.Rotated(m.rotation); };
    if (m.kind == "stop_line") {
        AddRect(m.center, m.size, m.rotation, kMarking);
    } else if (m.kind == "boost") {
        // Chevrons pointing along +y, as many as fit the zone's length.
        const int n = std::max(1, int(std::floor(m.size.y / kChevronPitch)));
        const float hw = m.size.x * 0.5f, rise = m.size.x * 0.32f;
        for (int i = 0; i < n; ++i) {
            // Centres each chevron in its own slot, counted from the rear end of the zone. A zone
            // of 0.4 by 1.0 gets 6 chevrons with a rise of 0.128; the first runs from y -0.484 to
            // its tip at -0.356, around the slot centre -0.42. The leftover 0.04 stays at the
            // front.
            const float y = -m.size.y * 0.5f + kChevronPitch * (float(i) + 0.5f) - rise * 0.5f;
            AddStroke({local({-hw, y}), local({0, y + rise}), local({hw, y})}, kChevronStroke, kBoost);
        }
    }
}

bool RoadSurface::OnRoadway(Vec2 worldPoint) const {
    // The authored lists are map-local, so the point is brought into that frame once; sizes and
    // distances below are in map units. Points exactly on an edge count as on the roadway.
    const Vec2 p = gameObject().InverseTransformPoint(worldPoint);
    for (const Junction& j : junctions)
        if (std::fabs(p.x - j.center.x) <= j.size.x / 2 && std::fabs(p.y - j.center.y) <= j.size.y / 2) return true;
    for (const Road& road : roads) {
        for (size_t i = 0; i + 1 < road.points.size(); ++i) {
            const Vec2 a = road.points[i], ab = road.points[i + 1] - a;
            const float len2 = Vec2::Dot(ab, ab);
            // Finds the nearest point of the segment, clamped to its ends. From (0,0) to (2,0),
            // the point (3,0.2) gives t = 1.5, cut to 1, and a distance of about 1.02 from the
            // end. Two equal points have no length, and t = 0 then measures from that point.
            const float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            if (Vec2::Distance(p, a + ab * t) <= road.width / 2) return true;
        }
    }
    return false;
}

bool RoadSurface::CrossesRoadway(Vec2 a, Vec2 b) const {
    constexpr float kStep = 0.05f;  // finer than any kerb-to-kerb walk
    // Samples lie at most about one step apart and include both ends: a walk of 0.12 gives n = 3,
    // so four samples 0.04 apart. When a equals b, the minimum of 1 avoids dividing zero by zero.
    const int n = std::max(1, int(std::ceil(Vec2::Distance(a, b) / kStep)));
    for (int i = 0; i <= n; ++i)
        if (OnRoadway(a + (b - a) * (float(i) / float(n)))) return true;
    return false;
}

void RoadSurface::Place() {
    const Affine2D m = gameObject().WorldMatrix();
    // The comparison is exact, so even the smallest move, turn or scaling of the map places the
    // pieces again.
    if (placedValid_ && m.a == placedWith_.a && m.b == placedWith_.b && m.c == placedWith_.c &&
        m.d == placedWith_.d && m.tx == placedWith_.tx && m.ty == placedWith_.ty)
        return;
    // Starts again from the map-local pieces, because applying the matrix to points already placed
    // would add the new move to the old one.
    placed_ = pieces_;
    for (Piece& p : placed_)
        for (Vec2& v : p.points) v = m.Apply(v);
    placedWith_ = m;
    placedValid_ = true;
}

void RoadSurface::DrawWorld(Draw2D& draw) {
    if (!built_) Rebuild();  // drawn before its first frame step
    // Has to come after a possible Rebuild, which leaves the placed copy out of date.
    Place();
    for (const Piece& p : placed_) draw.FillPolygon(p.points, p.color);
}

}  // namespace ct
