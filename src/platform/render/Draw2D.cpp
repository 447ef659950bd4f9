/*
 * Turns sprites, shapes and UI images into triangles in screen pixels and queues them in one
 * batch. World-space calls convert their points through the camera first, and every draw ends in
 * Submit, which sends the queue off when the texture changes. Flush also runs on a clip change,
 * from the device's hook and on destruction, so the call order is kept on screen. The scratch
 * buffers are shared between calls and hold one shape at a time.
 */
#include "platform/render/Draw2D.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/PolygonTriangulator.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/StrokeGeometry.h"

namespace ct {

// Geometry waiting to be sent. All of it uses the one texture (null for plain colour), and the
// indices count from the start of the vertices.
struct Draw2D::Batch {
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

namespace {

SDL_Color ToSdl(Color c) {
    const RenderDevice::ColorBytes b = RenderDevice::BytesOf(c);
    return {b.r, b.g, b.b, b.a};
}

// Counter-clockwise as seen on a y-down screen.
Vec2 RotateOnScreen(Vec2 d, float degrees) {
    // With y down the sine signs are swapped: at 90 degrees, (1, 0) becomes (0, -1), which points
    // up on screen.
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {d.x * c + d.y * s, -d.x * s + d.y * c};
}

// Two triangles sharing the diagonal 0-2, so the four corners must be given in order around the
// edge.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

Draw2D::Draw2D(RenderDevice& device) : device_(device), batch_(std::make_unique<Batch>()) {
    camera_.SetImageSize(device.GameSize());
    // The hook captures this object, so the destructor has to remove it before the batch is gone.
    flushHookId_ = device_.AddFlushHook([this] { Flush(); });
}

Draw2D::~Draw2D() {
    Flush();
    device_.RemoveFlushHook(flushHookId_);
}

void Draw2D::Flush() {
    Batch& b = *batch_;
    if (!b.indices.empty() && device_.NativeRenderer()) {
        SDL_RenderGeometry(device_.NativeRenderer(), b.texture, b.vertices.data(), int(b.vertices.size()),
                           b.indices.data(), int(b.indices.size()));
        stats_.batches++;
        stats_.triangles += int(b.indices.size()) / 3;
    }
    // Emptied even when there is no native renderer, so the queue cannot grow without end.
    b.vertices.clear();
    b.indices.clear();
}

void Draw2D::Submit(SDL_Texture* texture, const Vec2* points, const Vec2* uv, int pointCount,
                    const int* indices, int indexCount, Color color) {
    if (clippedAway_ || pointCount == 0 || indexCount == 0 || color.a <= 0) return;
    Batch& b = *batch_;
    // One geometry call takes one texture, so the queued triangles go out before the texture is
    // replaced.
    if (b.texture != texture) {
        Flush();
        b.texture = texture;
    }
    // Shifts the caller's indices past the vertices already queued: a second quad has base 4, so
    // 0, 1, 2 become 4, 5, 6.
    int base = int(b.vertices.size());
    SDL_Color c = ToSdl(color);
    for (int i = 0; i < pointCount; ++i) {
        SDL_Vertex v;
        v.position = {points[i].x, points[i].y};
        v.color = c;
        v.tex_coord = uv ? SDL_FPoint{uv[i].x, uv[i].y} : SDL_FPoint{0, 0};
        b.vertices.push_back(v);
    }
    for (int i = 0; i < indexCount; ++i) b.indices.push_back(base + indices[i]);
}

void Draw2D::SubmitWorldMesh(const Mesh2D& mesh, Color color) {
    screenScratch_.resize(mesh.points.size());
    for (size_t i = 0; i < mesh.points.size(); ++i) screenScratch_[i] = camera_.WorldToScreen(mesh.points[i]);
    Submit(nullptr, screenScratch_.data(), nullptr, int(screenScratch_.size()), mesh.indices.data(),
           int(mesh.indices.size()), color);
}

void Draw2D::DrawSprite(const Sprite& sprite, Vec2 worldPos, float rotationDegZ, Vec2 scale, float spinDegY,
                        Color tint, Vec2 pivot) {
    if (!sprite || clippedAway_) return;
    const SpriteTexture placed = sprite.Asset()->PlacedOn(device_);
    if (!placed) return;
    Vec2 size = sprite.WorldSize();
    // Past 90 degrees the cosine is negative and x0 and x1 trade sides, which mirrors the sprite:
    // a width of 2 spun by 180 runs from 1 to -1 instead of -1 to 1.
    float w = size.x * scale.x * std::cos(spinDegY * kDeg2Rad);
    float h = size.y * scale.y;
    float x0 = -pivot.x * w, x1 = (1 - pivot.x) * w;
    float y0 = -pivot.y * h, y1 = (1 - pivot.y) * h;
    // Starts at the top-left in y-up units, so the v0 edge of the texture lands on the sprite's
    // top.
    const Vec2 local[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    const Vec2 uv[4] = {{placed.u0, placed.v0}, {placed.u1, placed.v0}, {placed.u1, placed.v1}, {placed.u0, placed.v1}};
    Vec2 screen[4];
    for (int i = 0; i < 4; ++i) screen[i] = camera_.WorldToScreen(worldPos + local[i].Rotated(rotationDegZ));
    Submit(placed.texture, screen, uv, 4, kQuadIndices, 6, tint);
}

void Draw2D::FillPolygon(std::span<const Vec2> worldPoints, Color color) {
    std::vector<int> triangles = PolygonTriangulator::Triangulate(worldPoints);
    screenScratch_.resize(worldPoints.size());
    for (size_t i = 0; i < worldPoints.size(); ++i) screenScratch_[i] = camera_.WorldToScreen(worldPoints[i]);
    // The triangle indices refer to positions in worldPoints, so the screen points must keep the
    // same order and count.
    Submit(nullptr, screenScratch_.data(), nullptr, int(screenScratch_.size()), triangles.data(),
           int(triangles.size()), color);
}

void Draw2D::StrokePolyline(std::span<const Vec2> worldPoints, float worldWidth, Color color, bool closed) {
    scratch_.Clear();
    StrokeGeometry::Build(worldPoints, worldWidth, closed, scratch_);
    SubmitWorldMesh(scratch_, color);
}

void Draw2D::StrokeDashed(std::span<const Vec2> worldPoints, float worldWidth, float dash, float gap, Color color,
                          float offset) {
    // Cleared once, outside the loop, so that all dashes collect in one mesh and are submitted
    // together.
    scratch_.Clear();
    for (const auto& piece : StrokeGeometry::SplitDashes(worldPoints, dash, gap, offset))
        StrokeGeometry::Build(piece, worldWidth, false, scratch_);
    SubmitWorldMesh(scratch_, color);
}

void Draw2D::FillCircle(Vec2 center, float radius, Color color) {
    // Written as a negation so that a NaN radius is rejected too.
    if (!(radius > 0)) return;
    // Enough segments that the edge stays round at any zoom, few for small dots.
    float radiusPx = radius * camera_.PixelsPerUnit();
    // Aims at about 6 pixels of edge per segment: a 90 px radius gives 94.2, rounded up to 95.
    // Radii below about 11 px get the minimum of 12, those above about 122 px the maximum of 128.
    int segments = std::clamp(int(std::ceil(2 * std::numbers::pi_v<float> * radiusPx / 6.0f)), 12, 128);
    scratch_.Clear();
    int middle = scratch_.AddPoint(center);
    for (int i = 0; i < segments; ++i) {
        float a = 2 * std::numbers::pi_v<float> * float(i) / float(segments);
        scratch_.AddPoint(center + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    // Point 0 is the centre and the rim starts at 1. The modulo closes the fan: with 12 segments
    // the last triangle joins rim points 12 and 1.
    for (int i = 0; i < segments; ++i) scratch_.AddTriangle(middle, 1 + i, 1 + (i + 1) % segments);
    SubmitWorldMesh(scratch_, color);
}

void Draw2D::FillRect(Vec2 center, Vec2 size, Color color, float rotationDeg) {
    Vec2 h = size * 0.5f;
    const Vec2 local[4] = {{-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}, {-h.x, -h.y}};
    Vec2 screen[4];
    for (int i = 0; i < 4; ++i) screen[i] = camera_.WorldToScreen(center + local[i].Rotated(rotationDeg));
    Submit(nullptr, screen, nullptr, 4, kQuadIndices, 6, color);
}

void Draw2D::DrawImage(const Sprite* sprite, Rect r, Color tint, float fillAmountHorizontal, float rotationDeg) {
    float fill = Clamp01(fillAmountHorizontal);
    if (fill <= 0 || r.IsEmpty() || clippedAway_) return;
    SpriteTexture placed;
    if (sprite && *sprite) placed = sprite->Asset()->PlacedOn(device_);
    SDL_Texture* texture = placed.texture;
    float right = r.x + r.w * fill;
    Vec2 corners[4] = {{r.x, r.y}, {right, r.y}, {right, r.Bottom()}, {r.x, r.Bottom()}};
    // The texture is cut by the same share as the rectangle, so a partial fill crops the image and
    // does not squeeze it: at 0.25 a 100 px wide image shows its left quarter over 25 px.
    const float uFill = placed.u0 + (placed.u1 - placed.u0) * fill;
    const Vec2 uv[4] = {{placed.u0, placed.v0}, {uFill, placed.v0}, {uFill, placed.v1}, {placed.u0, placed.v1}};
    if (rotationDeg != 0) {
        // Turns about the centre of the full rectangle, not of the filled part, so the image does
        // not shift as the fill changes.
        Vec2 c = r.Center();
        for (Vec2& p : corners) p = c + RotateOnScreen(p - c, rotationDeg);
    }
    Submit(texture, corners, texture ? uv : nullptr, 4, kQuadIndices, 6, tint);
}

void Draw2D::FillRectScreen(Rect r, Color color) { DrawImage(nullptr, r, color); }

void Draw2D::DrawTextureScreen(SDL_Texture* texture, Rect r, Color tint) {
    if (!texture || r.IsEmpty()) return;
    const Vec2 corners[4] = {{r.x, r.y}, {r.Right(), r.y}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}};
    static constexpr Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Submit(texture, corners, uv, 4, kQuadIndices, 6, tint);
}

Rect Draw2D::CurrentClip() const {
    if (!clips_.empty()) return clips_.back();
    Vec2 size = device_.GameSize();
    return {0, 0, size.x, size.y};
}

void Draw2D::PushClip(Rect screenRect) {
    // Stores the result already intersected with the clip below, so popping needs no
    // recalculation.
    clips_.push_back(Rect::Intersect(CurrentClip(), screenRect));
    ApplyClip();
}

void Draw2D::PopClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    ApplyClip();
}

void Draw2D::ApplyClip() {
    // Geometry already queued belongs to the clip it was drawn under.
    Flush();
    SDL_Renderer* renderer = device_.NativeRenderer();
    clippedAway_ = false;
    if (clips_.empty()) {
        if (renderer) SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const Rect& c = clips_.back();
    // Rounds the edges, not the width, so that clips which touch still meet after rounding. For x
    // 10.4 and width 10.4 the edges become 10 and 21.
    int left = int(std::lround(c.x)), top = int(std::lround(c.y));
    int right = int(std::lround(c.Right())), bottom = int(std::lround(c.Bottom()));
    // SDL treats an empty clip rectangle as "no clipping"; an empty mask must hide everything.
    if (right <= left || bottom <= top) {
        // The renderer keeps its previous clip rectangle here; the flag makes Submit drop the
        // draws until the next clip change.
        clippedAway_ = true;
        return;
    }
    SDL_Rect rect{left, top, right - left, bottom - top};
    if (renderer) SDL_RenderSetClipRect(renderer, &rect);
}

}  // namespace ct
